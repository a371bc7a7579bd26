#pragma once
// LevelRecord: a level's best score and best star count in the stored settings, under "Best" and
// "Stars" followed by the level number. The level plays write them; the level grid and the
// mission cards show them.

#include <set>
#include <string>

#include "engine/core/ClassField.h"

struct LevelRecord {
    static std::string BestKey(int level) { return "Best" + std::to_string(level); }
    static std::string StarsKey(int level) { return "Stars" + std::to_string(level); }
    /// The stored best score of a level (0 when none; a negative stored value, which no game
    /// writes, reads as 0 with one warning naming the key).
    static int Best(int level);
    /// The stored best stars of a level, 0 to 3 (a stored value outside that range reads as the
    /// nearest end, with one warning naming the key).
    static int Stars(int level);

  private:
    static int ReadWithin(const std::string& key, int low, int high, const char* what);
    // The keys already warned about in this world: the grid and the cards read records often.
    static inline engine::ClassField<std::set<std::string>> s_warnedKeys;
};
