// Fades: the transition's lifetime bounds and timeline, real-time fades, DontDestroyOnLoad.

#include "MenuFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "menus/DontDestroyOnLoad.h"
#include "menus/TransitionFader1.h"

using namespace LevelManagement;
using namespace menus_test;
using engine::Ref;

namespace {

/// A transition template with one full-screen image to fade.
TransitionFader1* TransitionTemplate(engine::World& world, float on, float off, float delay, float lifetime) {
    // A template object is a pattern that is copied when the transition plays. The searches in
    // these tests do not count it: the next test expects zero faders at its end although the
    // template is still there.
    engine::SceneObject* root = world.CreateTemplateObject("Transition");
    auto* fader = root->AddComponent<TransitionFader1>();
    // The image sits on a child of the fader's object, so a copy's own image is reached with
    // GetComponentInChildren.
    auto* image = world.CreateTemplateObject("Shade", root)->AddComponent<engine::Image>();
    SetField(*fader, "_fadeOnDuration", on);
    SetField(*fader, "_fadeOffDuration", off);
    SetField(*fader, "_delay", delay);
    SetField(*fader, "_lifetime", lifetime);
    fader->graphicsToFade = {Ref<engine::Graphic>(image)};
    return fader;
}

}  // namespace

// The lower bound is the sum of the times, and it beats the cap of ten. Row one raises 1 to 1 + 1
// + 0.5 = 2.5 and row two cuts 12 to 10. In row three the times add up to 12, so 12 stands
// although it exceeds ten. In row four 4 already lies between 2.5 and 10.
TEST(Fades, ATransitionsLifetimeIsKeptBetweenItsTimesAndTenSeconds) {
    struct Case {
        float on, off, delay, lifetime, expected;
    };
    // clang-format off
    const Case cases[] = {
        {1, 1, 0.5f, 1, 2.5f},
        {1, 1, 0.5f, 12, 10},
        {5, 5, 2, 3, 12},
        {1, 1, 0.5f, 4, 4},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lifetime);
        MenuGame game;
        TransitionFader1::PlayTransition(TransitionTemplate(game.world, c.on, c.off, c.delay, c.lifetime));
        EXPECT_EQ(game.world.FindObjectOfType<TransitionFader1>()->Lifetime(), c.expected);
    }
}

TEST(Fades, ATransitionIsClearThenFadesOnHoldsFadesOffAndGoesAfterItsLifetime) {
    MenuGame game;
    TransitionFader1::PlayTransition(TransitionTemplate(game.world, 1, 1, 0.5f, 1));  // lifetime 2.5
    TransitionFader1::PlayTransition(nullptr);                                        // nothing
    auto* fader = game.world.FindObjectOfType<TransitionFader1>();
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->Object().Position(), (engine::Vec3{0, 0, 0}));
    // Both references turn false once their object is destroyed, so the copy's end can be checked
    // without touching a dead pointer.
    Ref<engine::SceneObject> copy(&fader->Object());
    Ref<engine::Image> shade(copy->GetComponentInChildren<engine::Image>());
    struct Sample {
        // Counted from the start of the transition, not from the previous sample. Frame 16 is 1.0
        // s, halfway through the fade on, and frame 39 is 2.4375 s, with 1/16 s of the fade off
        // left.
        int frame;  // 16 frames a second
        float opacity;
    };
    // Clear until 0.5 s, solid at 1.5 s, clear again at 2.5 s.
    // clang-format off
    const Sample samples[] = {
        {4, 0},
        {8, 0},
        {16, 0.5f},
        {24, 1},
        {32, 0.5f},
        {39, 1.0f / 16},
    };
    // clang-format on
    int frame = 0;
    for (const Sample& s : samples) {
        // Only the difference to the last sample is stepped, so the rows must stay in ascending
        // order.
        game.world.StepFrames(s.frame - frame, kFrame);
        frame = s.frame;
        ASSERT_TRUE(shade) << "frame " << s.frame;
        EXPECT_NEAR(shade->RenderOpacity(), s.opacity, 1e-4) << "frame " << s.frame;
    }
    // Still alive at frame 39; the fortieth frame completes the 2.5 s and removes it.
    EXPECT_TRUE(copy);
    game.world.Step(kFrame);  // 2.5 s
    EXPECT_FALSE(copy);
    EXPECT_EQ(game.world.FindObjectsOfType<TransitionFader1>().size(), 0u);
}

TEST(Fades, FadeOnSnapsToClearAndFadesInRealTimeWhileTheGameIsPaused) {
    MenuGame game;
    engine::SceneObject* object = game.world.CreateObject("Fader");
    auto* fader = object->AddComponent<ScreenFader1>();
    auto* image = game.world.CreateObject("Shade", object)->AddComponent<engine::Image>();
    // Starts at neither 0 nor 1, so the snap to clear can be seen.
    image->SetRenderOpacity(0.7f);
    fader->graphicsToFade = {Ref<engine::Graphic>(image),
                             Ref<engine::Graphic>()};  // empty entries are skipped
    // A fade driven by scaled time would stand still from here on.
    engine::Time::SetTimeScale(0);
    fader->FadeOn();
    EXPECT_EQ(image->RenderOpacity(), 0);
    // No duration is set on this fader: one second brings half the opacity, so its default fade
    // lasts two seconds, or 32 frames.
    game.world.StepFrames(16, kFrame);
    EXPECT_NEAR(image->RenderOpacity(), 0.5f, 1e-4);
    game.world.StepFrames(16, kFrame);
    EXPECT_EQ(image->RenderOpacity(), 1);
    EXPECT_EQ(image->color, engine::Color::White());  // the graphic's own colour is never changed
    fader->FadeOff();
    EXPECT_EQ(image->RenderOpacity(), 1);
    game.world.StepFrames(32, kFrame);
    EXPECT_EQ(image->RenderOpacity(), 0);
}

TEST(Fades, DontDestroyOnLoadLiftsItsObjectToTheRootInPlaceAndKeepsItThroughLoads) {
    MenuGame game;
    engine::SceneObject* parent = game.world.CreateObject("Parent");
    parent->SetPosition({2, 3, 0});
    engine::SceneObject* child = game.world.CreateObject("Keeper", parent);
    child->SetLocalPosition({1, 1, 0});
    // Takes effect as the component is added: the checks below run without a step.
    child->AddComponent<DontDestroyOnLoad>();
    EXPECT_EQ(child->Parent(), nullptr);
    // The world position is kept by adding the old parent's offset: (2, 3) + (1, 1) = (3, 4).
    EXPECT_EQ(child->Position(), (engine::Vec3{3, 4, 0}));
    Ref<engine::SceneObject> kept(child), left(parent);
    game.world.DestroySceneObjects();
    EXPECT_TRUE(kept);
    EXPECT_FALSE(left);
}
