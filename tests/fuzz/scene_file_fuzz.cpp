// Fuzzes scene files through the real loader and scene manager, with every engine and game type
// registered and the game's own templates and art at hand. A refused file gets one error line
// naming it and leaves the running scene as it was; an accepted one replaces it and plays a few
// frames (its components' hooks run with whatever values the file set).

#include <string>

#include "FuzzSupport.h"
#include "engine/scene/SceneManager.h"
#include "game/Match3Types.h"

using engine::LogLevel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = fuzz::Bytes(data, size);
    const fuzz::DataFolder folder;
    fuzz::QuietWorld world(folder);
    world->GetRandom().Seed(7);
    RegisterMatch3Types(world->Types());
    engine::SceneObject* running = world->CreateObject("Running");
    world->StepFrames(1, 1 / 60.f);

    if (!engine::SceneManager::LoadSceneText("Fuzz", bytes)) {
        fuzz::Check(world.Count(LogLevel::Error) == 1,
                    "a refused file gets one error line:\n" + world.Lines());
        fuzz::Check(world.Lines().find("'Fuzz'") != std::string::npos,
                    "the error names the file:\n" + world.Lines());
        world->StepFrames(2, 1 / 60.f);
        fuzz::Check(world->ObjectCount() == 1 && world->FindObject("Running") == running,
                    "a refused file leaves the running scene as it was");
        return 0;
    }
    world->StepFrames(6, 1 / 60.f);
    return 0;
}
