/*
 * Enters the level-play component types in the engine's type registry, each under the string given
 * beside it.
 */
#include "game/GameTypes.h"

#include "engine/reflect/TypeRegistry.h"

#include "game/Booster.h"
#include "game/CollectionGoal.h"
#include "game/GameManager.h"
#include "game/LevelGoal.h"
#include "game/LevelGoalCollected.h"
#include "game/LevelGoalScored.h"
#include "game/LevelGoalTimed.h"
#include "game/ScoreManager.h"
#include "game/ScoreMeter.h"
#include "game/ScoreStar.h"
#include "game/TimeBonus.h"
#include "game/Timer.h"

void RegisterGameTypes(engine::TypeRegistry& registry) {
    // The names are plain strings, so renaming a class does not change its registered name. A new
    // component type of this group needs a line here and its header included above.
    registry.Add<GameManager>("GameManager");
    // An abstract base, registered alongside its three kinds.
    registry.Add<LevelGoal>("LevelGoal");
    registry.Add<LevelGoalScored>("LevelGoalScored");
    registry.Add<LevelGoalTimed>("LevelGoalTimed");
    registry.Add<LevelGoalCollected>("LevelGoalCollected");
    registry.Add<CollectionGoal>("CollectionGoal");
    registry.Add<ScoreManager>("ScoreManager");
    registry.Add<ScoreMeter>("ScoreMeter");
    registry.Add<ScoreStar>("ScoreStar");
    registry.Add<Timer>("Timer");
    registry.Add<TimeBonus>("TimeBonus");
    registry.Add<Booster>("Booster");
}
