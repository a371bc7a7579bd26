#pragma once
// LevelRecord: a level's best score and best star count in the stored settings, under "Best" and
// "Stars" followed by the level number. The level plays write them; the level grid and the
// mission cards show them.

#include <string>

#include "engine/platform/Prefs.h"

struct LevelRecord {
    static std::string BestKey(int level) { return "Best" + std::to_string(level); }
    static std::string StarsKey(int level) { return "Stars" + std::to_string(level); }
    /// The stored best score of a level (0 when none).
    static int Best(int level) { return engine::Prefs::GetInt(BestKey(level), 0); }
    /// The stored best stars of a level, 0 to 3 (a stored value outside that range is read as the
    /// nearest end).
    static int Stars(int level) {
        const int stars = engine::Prefs::GetInt(StarsKey(level), 0);
        return stars < 0 ? 0 : stars > 3 ? 3 : stars;
    }
};
