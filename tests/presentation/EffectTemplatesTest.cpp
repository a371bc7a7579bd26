// The shipped effect templates: they load, burst at once when played at a cell and remove
// themselves after their lifetime.

#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/testing/TestWorld.h"
#include "game/Match3Types.h"
#include "presentation/ParticleManager.h"
#include "presentation/ParticlePlayer.h"

using namespace engine;

namespace {

// Plays four particle effects through a ParticleManager and follows each spawned object from its
// burst to its removal. The fixture loads a one-object scene from text, which names the template
// for each of the manager's prefab fields, and the test then finds the spawned object in the world
// by that same name. Particle counts are summed over the object's hierarchy and compared with a
// minimum per effect.
class EffectTemplates : public ::testing::Test {
  protected:
    EffectTemplates() {
        const bool loaded = world.LoadSceneText("Effects", R"({"objects": [
            {"name": "ParticleManager", "tag": "ParticleManager", "components": [{"type": "ParticleManager", "fields": {
                "clearFXPrefab": {"template": "ClearFX"}, "breakFXPrefab": {"template": "BreakFX"},
                "doubleBreakFXPrefab": {"template": "DoubleBreakFX"}, "bombFXPrefab": {"template": "BombFX"}}}]}
        ]})");
        EXPECT_TRUE(loaded) << world.LogDump();
        manager = world->FindObjectOfType<ParticleManager>();
    }
    static size_t Particles(SceneObject* effect) {
        size_t n = 0;
        for (ParticleSystem* s : effect->GetComponentsInChildren<ParticleSystem>()) n += s->ParticleCount();
        return n;
    }
    // Initialised before the constructor body, which loads the scene into it; registerTypes
    // supplies the ParticleManager type that the scene text names.
    test::TestWorld world{{.registerTypes = RegisterMatch3Types}};
    ParticleManager* manager = nullptr;
};

}  // namespace

TEST_F(EffectTemplates, EachEffectBurstsAtItsCellAndGoesAfterItsLifetime) {
    ASSERT_NE(manager, nullptr);
    struct Case {
        const char* name;
        std::function<void()> play;
        size_t least;
    };
    // The first argument of BreakTileFXAt picks the effect: 1 gives BreakFX, 2 gives
    // DoubleBreakFX, both at cell (2, 3). ClearFX must stay ahead of BombFX, which has to beat its
    // count; in the other order clearBurst would still be 0.
    const Case cases[] = {
        {"ClearFX", [&] { manager->ClearPieceFXAt(2, 3); }, 10},
        {"BombFX", [&] { manager->BombFXAt(2, 3); }, 25},
        {"BreakFX", [&] { manager->BreakTileFXAt(1, 2, 3); }, 6},
        {"DoubleBreakFX", [&] { manager->BreakTileFXAt(2, 2, 3); }, 20},
    };
    size_t clearBurst = 0;
    for (const Case& c : cases) {
        c.play();
        SceneObject* effect = world->FindObject(c.name);
        ASSERT_NE(effect, nullptr) << c.name;
        EXPECT_EQ(effect->Position(), (Vec3{2, 3, 0}));
        world.Step(3);
        const size_t burst = Particles(effect);
        EXPECT_GE(burst, c.least) << c.name;
        if (std::string(c.name) == "ClearFX") clearBurst = burst;
        if (std::string(c.name) == "BombFX") {
            EXPECT_GT(burst, clearBurst);  // the stronger burst
        }
        // The effect is destroyed during the steps below, so it is watched through a Ref, which
        // then turns false, and not through the raw pointer.
        Ref<SceneObject> ref(effect);
        world.StepSeconds(1.3f);
        EXPECT_FALSE(ref) << c.name;
    }
    EXPECT_TRUE(world.Logs().empty()) << world.LogDump();
}
