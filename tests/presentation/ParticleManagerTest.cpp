// Effects: the template chosen for each request, the self-removal of effects with a player.

#include "presentation/ParticleManager.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/testing/TestWorld.h"
#include "game/Match3Types.h"
#include "presentation/ParticlePlayer.h"

using namespace engine;

namespace {

// Requests effects from a ParticleManager and watches which objects appear and when they go. The
// fixture gives the manager four templates of different names, each with a player of 0.5 s
// lifetime, so a copy is told by its name and its removal is timed in frames of 1/60 s. A Ref
// turns false once its object is destroyed, which is how the tests see a removal. The last test
// leaves the manager out and puts players on ordinary scene objects.
class Effects : public ::testing::Test {
  protected:
    Effects() {
        manager = world.CreateObject("FX")->AddComponent<ParticleManager>();
        manager->clearFXPrefab = Template("ClearFX", 0.5f);
        manager->breakFXPrefab = Template("BreakFX", 0.5f);
        manager->doubleBreakFXPrefab = Template("DoubleBreakFX", 0.5f);
        manager->bombFXPrefab = Template("BombFX", 0.5f);
    }
    Ref<SceneObject> Template(const std::string& name, float lifetime) {
        SceneObject* t = world.CreateTemplateObject(name);
        t->AddComponent<ParticlePlayer>()->Lifetime = lifetime;
        return Ref<SceneObject>(t);
    }
    void Frames(int n) { world.StepFrames(n, 1 / 60.f); }
    engine::test::TestWorld testWorld{{.registerTypes = RegisterMatch3Types}};
    World& world = testWorld.GetWorld();
    ParticleManager* manager = nullptr;
};

}  // namespace

TEST_F(Effects, EachRequestCopiesItsTemplateAtTheCell) {
    struct Case {
        std::function<void()> request;
        const char* effect;
    };
    // The first argument of BreakTileFXAt picks the template: 0 and 1 give the single break, 2 and
    // 3 the double one.
    const Case cases[] = {
        {[&] { manager->ClearPieceFXAt(3, 4); }, "ClearFX"},
        {[&] { manager->BombFXAt(3, 4); }, "BombFX"},
        {[&] { manager->BreakTileFXAt(0, 3, 4); }, "BreakFX"},
        {[&] { manager->BreakTileFXAt(1, 3, 4); }, "BreakFX"},
        {[&] { manager->BreakTileFXAt(2, 3, 4); }, "DoubleBreakFX"},
        {[&] { manager->BreakTileFXAt(3, 3, 4); }, "DoubleBreakFX"},
    };
    for (const Case& c : cases) {
        c.request();
        SceneObject* made = world.FindObject(c.effect);
        ASSERT_NE(made, nullptr) << c.effect;
        EXPECT_EQ(made->Position(), (Vec3{3, 4, 0}));
        // Several cases make a copy of the same name, so the old one must be gone before the next
        // lookup, or FindObject could return it.
        Destroy(made);
        Frames(1);
    }
}

TEST_F(Effects, ACopyWithAPlayerGoesAfterItsLifetimeOneWithoutStays) {
    SceneObject* plain = world.CreateTemplateObject("PlainFX");
    manager->clearFXPrefab = Ref<SceneObject>(plain);
    manager->ClearPieceFXAt(1, 1);
    manager->BombFXAt(2, 2);
    Ref<SceneObject> kept(world.FindObject("PlainFX"));
    Ref<SceneObject> played(world.FindObject("BombFX"));
    ASSERT_TRUE(kept && played);
    // 27 frames are 0.45 s, short of the 0.5 s lifetime; the 6 after them make 0.55 s.
    Frames(27);
    EXPECT_TRUE(played);
    Frames(6);
    EXPECT_FALSE(played);
    Frames(600);
    EXPECT_TRUE(kept);
}

TEST_F(Effects, AMissingTemplateMakesNothing) {
    manager->bombFXPrefab = nullptr;
    const size_t before = world.ObjectCount();
    manager->BombFXAt(0, 0);
    EXPECT_EQ(world.ObjectCount(), before);
}

TEST_F(Effects, APlayerPlacedInASceneRemovesItselfAfterItsLifetimeUnlessTold) {
    SceneObject* placed = world.CreateObject("StarFX");
    placed->AddComponent<ParticlePlayer>()->Lifetime = 0.5f;
    SceneObject* waiting = world.CreateObject("Waiting");
    auto* player = waiting->AddComponent<ParticlePlayer>();
    player->destroyImediately = false;
    player->Lifetime = 0.5f;
    Ref<SceneObject> placedRef(placed), waitingRef(waiting);
    // 35 frames are about 0.58 s. That is enough to remove the first object, while the other
    // player's lifetime only begins to count at Play.
    Frames(35);
    EXPECT_FALSE(placedRef);
    EXPECT_TRUE(waitingRef);
    player->Play();
    Frames(35);
    EXPECT_FALSE(waitingRef);
}
