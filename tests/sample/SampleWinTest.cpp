// The sample scene's win: the player stopped while the objective is complete, the goal effect
// restarted after its delay, the end transition, and the win screen once the transition is solid;
// the character walking by keys and by a press on the scene.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/Match3Types.h"
#include "menus/MenuManager.h"
#include "menus/TransitionFader1.h"
#include "menus/WinScreen.h"
#include "sample/GameManager.h"
#include "sample/GoalEffect.h"
#include "sample/Objective.h"
#include "sample/TopDownUserControl.h"

using namespace engine;
using namespace SampleGame;
using LevelManagement::MenuManager;
using LevelManagement::TransitionFader1;
using LevelManagement::WinScreen;

namespace {

constexpr float kFrame = 1 / 20.f;

/// Sets the reflected field `name` of `c` as a scene file would (V must be the field's type).
template <typename V>
void SetField(Component& c, const std::string& name, V value) {
    for (auto& f : FieldsOf(c))
        if (name == f.name) {
            *static_cast<V*>(f.ptr) = std::move(value);
            return;
        }
    ADD_FAILURE() << "no field " << name << " on " << c.TypeName();
}

/// The sample scene built in code: a menu manager with a win screen, the player at the origin,
/// the goal at (3, 0) with its effect (two systems, one of them on an inactive object), and the
/// game manager, created last as a scene load would (in one batch).
class SampleWorld {
  public:
    SampleWorld() {}

    void Build(bool withTransition = true, bool withEffect = true) {
        world.BeginBatch();
        auto* winTemplate = world.CreateTemplateObject("WinScreen")->AddComponent<WinScreen>();
        auto* menus = world.CreateObject("MenuManager")->AddComponent<MenuManager>();
        SetField(*menus, "winScreenPrefab", Ref<WinScreen>(winTemplate));

        SceneObject* player = world.CreateObject("Player");
        player->SetTag("Player");
        player->AddComponent<CircleCollider2D>()->radius = 0.4f;
        input = player->AddComponent<TopDownUserControl>();
        character = player->GetComponent<TopDownCharacter>();

        SceneObject* goal = world.CreateObject("Goal");
        goal->SetPosition({3, 0, 0});
        goal->AddComponent<BoxCollider2D>()->isTrigger = true;
        objective = goal->AddComponent<Objective>();
        if (withEffect) {
            auto* effect = goal->AddComponent<GoalEffect>();
            SceneObject* fx = world.CreateObject("GoalFX", goal);
            sparks = fx->AddComponent<ParticleSystem>();
            sparks->playOnAwake = false;
            sparks->duration = 5;
            SceneObject* hidden = world.CreateObject("HiddenFX", fx);
            hidden->AddComponent<ParticleSystem>()->playOnAwake = false;
            hidden->SetActive(false);
            hiddenSparks = Ref<ParticleSystem>(hidden->GetComponent<ParticleSystem>());
            SetField(*effect, "_particleEffectXform", Ref<SceneObject>(fx));
        }

        manager = world.CreateObject("GameManager")->AddComponent<GameManager>();
        if (withTransition) {
            SceneObject* t = world.CreateTemplateObject("EndTransition");
            auto* fader = t->AddComponent<TransitionFader1>();
            SetField(*fader, "_delay", 0.3f);
            SetField(*fader, "_fadeOnDuration", 2.0f);
            SetField(*manager, "_endTransitionPrefab", Ref<TransitionFader1>(fader));
        }
        world.EndBatch();
        world.Step(kFrame);
    }
    void Seconds(float s) { world.StepFrames(static_cast<int>(s / kFrame + 0.5f), kFrame); }
    bool WinScreenShown() const {
        return MenuManager::Instance() && WinScreen::Instance() &&
               MenuManager::Instance()->TopVisibleMenu() == WinScreen::Instance();
    }
    EventSystem& Input() { return EventSystem::Of(world); }

    engine::test::TestWorld testWorld{{.registerTypes = RegisterMatch3Types}};
    World& world = testWorld.GetWorld();
    TopDownUserControl* input = nullptr;
    TopDownCharacter* character = nullptr;
    Objective* objective = nullptr;
    ParticleSystem* sparks = nullptr;
    Ref<ParticleSystem> hiddenSparks;
    GameManager* manager = nullptr;
};

}  // namespace

TEST(SampleScene, TheWinScreenOpensOnceTheEndTransitionIsSolid) {
    struct Case {
        bool transition;
        float solidAfter;
    };
    for (const Case& c : {Case{true, 2.3f}, Case{false, 0}}) {
        SCOPED_TRACE(c.transition);
        SampleWorld s;
        s.Build(c.transition);
        s.objective->CompleteObjective();
        s.world.Step(kFrame);  // the manager sees it: the win starts
        EXPECT_TRUE(s.manager->IsGameOver());
        EXPECT_EQ(s.world.FindObjectOfType<TransitionFader1>() != nullptr, c.transition);
        s.Seconds(c.solidAfter - 0.1f);
        EXPECT_FALSE(s.WinScreenShown());
        s.Seconds(0.15f);
        EXPECT_TRUE(s.WinScreenShown());
    }
}

TEST(SampleScene, TheGoalEffectRestartsOneSecondAfterTheWin) {
    SampleWorld s;
    s.Build();
    s.sparks->Play();
    s.Seconds(0.5f);
    ASSERT_GT(s.sparks->Time(), 0.4f);
    s.objective->CompleteObjective();
    s.world.Step(kFrame);
    s.Seconds(0.9f);
    EXPECT_GT(s.sparks->Time(), 1.3f);  // the old cycle still runs
    s.Seconds(0.15f);
    EXPECT_TRUE(s.sparks->IsPlaying());
    EXPECT_LT(s.sparks->Time(), 0.11f);         // started again from the beginning
    EXPECT_FALSE(s.hiddenSparks->IsPlaying());  // inactive systems are left alone
}

TEST(SampleScene, WalkingIntoTheGoalWinsAndKeepsThePlayerStill) {
    SampleWorld s;
    s.Build();
    s.Input().KeyDown(Key::Right);
    s.Seconds(0.3f);
    EXPECT_GT(s.character->Body()->velocity.x, 0);
    s.Seconds(1);
    ASSERT_TRUE(s.objective->IsComplete());  // the trigger saw the player arrive
    EXPECT_TRUE(s.manager->IsGameOver());
    const Vec3 stopped = s.character->Object().Position();
    s.Seconds(1);  // the key is still held
    EXPECT_FALSE(s.input->Enabled());
    EXPECT_EQ(s.character->Body()->velocity, (Vec2{0, 0}));
    EXPECT_EQ(s.character->Object().Position(), stopped);
}

TEST(SampleScene, WithoutAGoalEffectThePlayerStopsButTheLevelIsNotWon) {
    SampleWorld s;
    s.Build(true, false);
    s.objective->CompleteObjective();
    s.Seconds(5);
    EXPECT_FALSE(s.input->Enabled());
    EXPECT_FALSE(s.manager->IsGameOver());
    EXPECT_FALSE(s.WinScreenShown());
}

TEST(SampleScene, ASecondManagerDestroysItsOwnObject) {
    SampleWorld s;
    s.Build();
    Ref<SceneObject> second(s.world.CreateObject("GameManager2"));
    second->AddComponent<GameManager>();
    s.world.Step(kFrame);
    EXPECT_FALSE(second);
    EXPECT_EQ(GameManager::Instance(), s.manager);
    Destroy(&s.manager->Object());
    s.world.Step(kFrame);
    EXPECT_EQ(GameManager::Instance(), nullptr);
}

TEST(SampleScene, APressOnTheSceneWalksThereAndOneOnTheInterfaceDoesNot) {
    SampleWorld s;
    s.Build();
    s.Input().PointerDownAtWorld({1, 2});
    s.world.Step(kFrame);
    s.Input().PointerUpAtWorld({1, 2});
    s.Seconds(2);
    const Vec3 p = s.character->Object().Position();
    EXPECT_NEAR(p.x, 1, 0.06f);
    EXPECT_NEAR(p.y, 2, 0.06f);
    EXPECT_FALSE(s.input->HasTarget());
    EXPECT_EQ(s.character->Body()->velocity, (Vec2{0, 0}));

    SceneObject* hud = s.world.CreateObject("Hud");
    hud->AddComponent<Canvas>();
    SceneObject* panel = s.world.CreateObject("Panel", hud);
    panel->AddComponent<Image>();
    panel->Rect()->anchorMin = {0, 0};
    panel->Rect()->anchorMax = {1, 1};
    panel->Rect()->sizeDelta = {0, 0};
    s.Input().PointerDown(EventSystem::WorldToScreen({2, 3}));
    s.world.Step(kFrame);
    s.Input().PointerUp(EventSystem::WorldToScreen({2, 3}));
    s.Seconds(1);
    EXPECT_NEAR(s.character->Object().Position().x, 1, 0.06f);
}
