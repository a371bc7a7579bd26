#include "sample/SampleTypes.h"

#include "sample/Objective.h"
#include "sample/TopDownCharacter.h"

void RegisterSampleTypes(engine::TypeRegistry& registry) {
    registry.Add<SampleGame::Objective>("SampleGame.Objective");
    registry.Add<SampleGame::TopDownCharacter>("SampleGame.TopDownCharacter");
}
