/*
 * Ties each component class of the sample scene to the text name it is registered under.
 */
#include "sample/SampleTypes.h"

#include "engine/reflect/TypeRegistry.h"

#include "sample/GameManager.h"
#include "sample/GoalEffect.h"
#include "sample/Objective.h"
#include "sample/TopDownCharacter.h"
#include "sample/TopDownUserControl.h"

void RegisterSampleTypes(engine::TypeRegistry& registry) {
    // The "SampleGame." prefix keeps this name distinct from that of the puzzle's own game
    // manager.
    registry.Add<SampleGame::GameManager>("SampleGame.GameManager");
    registry.Add<SampleGame::GoalEffect>("SampleGame.GoalEffect");
    registry.Add<SampleGame::Objective>("SampleGame.Objective");
    registry.Add<SampleGame::TopDownCharacter>("SampleGame.TopDownCharacter");
    registry.Add<SampleGame::TopDownUserControl>("SampleGame.TopDownUserControl");
}
