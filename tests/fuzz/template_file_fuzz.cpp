// Fuzzes object template files through the real loader: any bytes are read as a template (every
// engine and game type registered), and an accepted template is copied twice into a running scene,
// which plays a few frames; the copies are then destroyed. A refused file gets one error line
// naming it and makes nothing.

#include <string>

#include "FuzzSupport.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneLoader.h"
#include "game/Match3Types.h"

using engine::LogLevel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = fuzz::Bytes(data, size);
    const fuzz::DataFolder folder;
    fuzz::QuietWorld world(folder);
    world->GetRandom().Seed(7);
    RegisterMatch3Types(world->Types());
    engine::SceneObject* parent = world->CreateObject("Parent");

    engine::SceneObject* made = engine::SceneLoader::Of(*world).TemplateFromText("Fuzz", bytes);
    if (!made) {
        fuzz::Check(world.Count(LogLevel::Error) == 1,
                    "a refused file gets one error line:\n" + world.Lines());
        fuzz::Check(world.Lines().find("templates/Fuzz.json") != std::string::npos,
                    "the error names the file:\n" + world.Lines());
        fuzz::Check(world->ObjectCount() == 1, "a refused template makes nothing");
        return 0;
    }
    fuzz::Check(made->IsTemplate(), "a template is not part of the scene");
    // Copies may destroy themselves (a second persistent instance does): held by Ref.
    const engine::Ref<engine::SceneObject> a(engine::Instantiate(*made, engine::Vec3{1, 2, 0}));
    const engine::Ref<engine::SceneObject> b(engine::Instantiate(*made, parent));
    world->StepFrames(4, 1 / 60.f);
    if (a) engine::Destroy(a.Get());
    if (b) engine::Destroy(b.Get());
    world->StepFrames(2, 1 / 60.f);
    return 0;
}
