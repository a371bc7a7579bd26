#include "persistence/LevelRecord.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

/// The stored value of the key held to [low, high]; a value outside is named in one warning and
/// left stored as it is (a better result of a game replaces it).
int LevelRecord::ReadWithin(const std::string& key, int low, int high, const char* what) {
    const int stored = engine::Prefs::GetInt(key, 0);
    const int value = stored < low ? low : stored > high ? high : stored;
    if (value != stored && s_warnedKeys.Get().insert(key).second)
        engine::Log::Warning("LEVELRECORD: stored setting '" + key + "' holds " + std::to_string(stored) +
                             ", not " + what + "; read as " + std::to_string(value));
    return value;
}

int LevelRecord::Best(int level) {
    return ReadWithin(BestKey(level), 0, std::numeric_limits<int>::max(), "a score");
}

int LevelRecord::Stars(int level) {
    return ReadWithin(StarsKey(level), 0, 3, "a star count from 0 to 3");
}
