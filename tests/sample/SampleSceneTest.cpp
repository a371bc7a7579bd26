// The sample objective scene: the objective completed by the player's tag or by a call, and the
// walking character's move operation.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/testing/TestWorld.h"
#include "game/Match3Types.h"
#include "sample/Objective.h"
#include "sample/TopDownCharacter.h"

using namespace engine;
using namespace SampleGame;

namespace {

// Gives each test its own world with the match-3 types registered. The helpers build objects in
// that world and return plain pointers into it, so a pointer must not outlive the fixture.
class Sample : public ::testing::Test {
  protected:
    Sample() {}
    // The trigger collider goes on before the Objective, which reports a missing one as soon as it
    // is added.
    Objective* MakeObjective() {
        SceneObject* o = world.CreateObject("Goal");
        o->AddComponent<BoxCollider2D>()->isTrigger = true;
        return o->AddComponent<Objective>();
    }
    Collider2D* Walker(const std::string& tag) {
        SceneObject* o = world.CreateObject(tag + "Walker");
        o->SetTag(tag);
        return o->AddComponent<CircleCollider2D>();
    }
    engine::test::TestWorld testWorld{{.registerTypes = RegisterMatch3Types}};
    // Bound to testWorld, so it must stay declared after it.
    World& world = testWorld.GetWorld();
};

}  // namespace

TEST_F(Sample, OnlyThePlayerEnteringTheTriggerCompletesTheObjective) {
    struct Case {
        const char* tag;
        bool completes;
    };
    // The lower-case "player" shows that the tag match is case-sensitive.
    for (const Case& c : {Case{"Player", true}, Case{"Enemy", false}, Case{"player", false}}) {
        Objective* objective = MakeObjective();
        // The handler is called directly, so no physics step or overlap is needed.
        objective->OnTriggerEnter(*Walker(c.tag));
        EXPECT_EQ(objective->IsComplete(), c.completes) << c.tag;
    }
    Objective* called = MakeObjective();
    called->CompleteObjective();
    EXPECT_TRUE(called->IsComplete());
    EXPECT_FALSE(world.Logs().Contains("OBJECTIVE"));
}

TEST_F(Sample, AnObjectiveWithoutATriggerVolumeIsReported) {
    world.CreateObject("Goal")->AddComponent<Objective>();
    EXPECT_TRUE(world.Logs().Contains("OBJECTIVE 'Goal' has no trigger collider"));
}

TEST_F(Sample, MoveSetsTheBodysVelocity) {
    auto* character = world.CreateObject("Hero")->AddComponent<TopDownCharacter>();
    character->moveSpeed = 4;
    struct Case {
        Vec2 motion;
        bool crouch;
        Vec2 velocity;
    };
    // The expected velocity is the motion, cut to length 1 if longer, times moveSpeed 4, and
    // halved when crouching. {3, 4} has length 5, so it becomes {0.6, 0.8} and then {2.4, 3.2};
    // {0, -0.5} is not stretched and gives -2.
    const Case cases[] = {
        {{1, 0}, false, {4, 0}},       {{0, -0.5f}, false, {0, -2}},
        {{3, 4}, false, {2.4f, 3.2f}},  // cut to length 1
        {{1, 0}, true, {2, 0}},        {{0, 0}, false, {0, 0}},
    };
    for (const Case& c : cases) {
        character->Move(c.motion, c.crouch, false);
        EXPECT_NEAR(character->Body()->velocity.x, c.velocity.x, 1e-5f);
        EXPECT_NEAR(character->Body()->velocity.y, c.velocity.y, 1e-5f);
    }
    character->Move({0, 1}, false, true);  // a jump changes nothing on flat ground
    EXPECT_NEAR(character->Body()->velocity.y, 4, 1e-5f);
}
