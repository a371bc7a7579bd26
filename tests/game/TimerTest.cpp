// The timer display: set-up, fill, flashing and beeping within the limit only, pausing, and the
// fade at the end; and the time bonus of pieces.

#include <gtest/gtest.h>

#include <memory>

#include "board/GamePiece.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Instantiate.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "game/GameManager.h"
#include "game/LevelGoalScored.h"
#include "game/LevelGoalTimed.h"
#include "game/Match3Types.h"
#include "game/TimeBonus.h"
#include "game/Timer.h"
#include "presentation/ScreenFader.h"

using namespace engine;

namespace {

// Two fixtures cover the clock on screen and the bonus a piece may carry. The first sets a Timer
// to 60 seconds and passes it the remaining time through UpdateTimer, then steps frames to watch
// tint, sound and fade. The second keeps a template piece, builds a level of a chosen goal type
// and makes copies of the piece. There the level must exist before a copy is made, since the type
// of goal decides whether the copy keeps its bonus.
class TimerDisplay : public ::testing::Test {
  protected:
    TimerDisplay() {
        SceneObject* object = world.CreateObject("Timer");
        timer = object->AddComponent<Timer>();
        clockFace = object->AddComponent<Image>();
        timer->clockImage = Ref<Image>(clockFace);
        timer->timeLeftText = Ref<Text>(world.CreateObject("Seconds", object)->AddComponent<Text>());
        auto beep = std::make_shared<AudioClip>();
        beep->name = "beep";
        beep->length = 0.2f;
        timer->flashBeep = beep;
        // Sets the full time that later fills are measured against: an update to 5 fills 5 / 60 of
        // the clock.
        timer->InitTimer(60);
    }
    /// Whether an update to `seconds` flashes (the clockFace turns red) and beeps.
    bool FlashesAt(int seconds) {
        world.StepFrames(90, 1 / 60.f);  // earlier flashes and beeps are over
        timer->UpdateTimer(seconds);
        // A playing beep shows up as an object named after its clip. It is looked for before any
        // frame passes, because the clip lasts 0.2 s and the wait for the tint takes 0.4 s.
        const bool beeped = world.FindObject("SoundFXbeep") != nullptr;
        world.StepFrames(24, 1 / 60.f);  // 0.4 s: the tint has reached the flash colour
        const bool red = clockFace->Tint() == Color(1, 0, 0, 1);
        // Flash and beep must agree, so the one result returned speaks for both.
        EXPECT_EQ(beeped, red) << seconds;
        return red;
    }
    engine::test::TestWorld testWorld{{.registerTypes = RegisterMatch3Types}};
    World& world = testWorld.GetWorld();
    Timer* timer = nullptr;
    Image* clockFace = nullptr;
};

}  // namespace

TEST_F(TimerDisplay, InitTimerSetsAFullRadialClockFromTheTopAndTheLabel) {
    timer->InitTimer(45);
    EXPECT_EQ(timer->timeLeftText->text, "45");
    EXPECT_EQ(clockFace->type, Image::Type::Filled);
    EXPECT_EQ(clockFace->fillMethod, Image::FillMethod::Radial360);
    EXPECT_EQ(clockFace->fillOrigin, 2);
    EXPECT_FLOAT_EQ(clockFace->fillAmount, 1.0f);
    timer->UpdateTimer(15);
    // The second InitTimer replaced the fixture's 60 seconds with 45, hence 15 / 45.
    EXPECT_NEAR(clockFace->fillAmount, 1 / 3.f, 1e-6);
    EXPECT_EQ(timer->timeLeftText->text, "15");
}

TEST_F(TimerDisplay, OnlyUpdatesAtOrBelowTheLimitFlashAndBeep) {
    EXPECT_FALSE(FlashesAt(11));
    // The limit itself counts: 11 stays quiet and 10 flashes, as does every tested value down to
    // 0.
    for (int s : {10, 9, 1, 0}) EXPECT_TRUE(FlashesAt(s)) << s;
    EXPECT_FALSE(FlashesAt(13));  // time added above the limit
    world.StepFrames(60, 1 / 60.f);
    EXPECT_EQ(clockFace->Tint(), Color(1, 1, 1, 1));  // each flash fades back
}

TEST_F(TimerDisplay, ThePausedTimerChangesNothingAndFadeOffStopsTheLastFlash) {
    SceneObject* part = world.CreateObject("Face", &timer->Object());
    auto* face = part->AddComponent<Image>();
    // The fader sits on a child of the timer, so the opacity check below shows that FadeOff
    // reaches the parts under it.
    part->AddComponent<ScreenFader>()->timeFade = 0.1f;
    world.StepFrames(1, 1 / 60.f);
    timer->UpdateTimer(5);
    world.StepFrames(24, 1 / 60.f);  // red, before the flash turns back
    timer->FadeOff();
    // Read right after FadeOff, while the clock is red; without the stop, the 60 frames that
    // follow would bring the tint back to white.
    const Color stopped = clockFace->Tint();
    world.StepFrames(60, 1 / 60.f);
    EXPECT_EQ(clockFace->Tint(), stopped);  // the flash never fades back
    EXPECT_FLOAT_EQ(face->RenderOpacity(), 0.0f);
    timer->paused = true;
    timer->UpdateTimer(2);
    // Label and fill still show the 5 from before the pause, not the 2 just passed in.
    EXPECT_EQ(timer->timeLeftText->text, "5");
    EXPECT_NEAR(clockFace->fillAmount, 5 / 60.f, 1e-6);
}

namespace {

class Bonus : public ::testing::Test {
  protected:
    Bonus() {
        // A fixed seed makes the random draws the same on every run.
        world.GetRandom().Seed(3);
        piece = world.CreateTemplateObject("BonusPiece");
        piece->AddComponent<GamePiece>();
        auto* bonus = piece->AddComponent<TimeBonus>();
        SceneObject* glow = world.CreateTemplateObject("Glow", piece);
        glow->AddComponent<ParticleSystem>();
        bonus->bonusGlow = Ref<SceneObject>(glow);
        bonus->ringGlow = Ref<SceneObject>(world.CreateTemplateObject("Ring", piece));
        bonus->chanceForBonus = 1;
    }
    template <typename Kind>
    void Level() {
        // The batch lets the manager and the goal both exist before either one's OnCreate runs, as
        // in a loaded scene.
        world.BeginBatch();
        SceneObject* manager = world.CreateObject("GameManager");
        manager->AddComponent<GameManager>();
        manager->AddComponent<Kind>();
        world.EndBatch();
        world.StepFrames(1, 1 / 60.f);
    }
    TimeBonus* Make() {
        // Copies the whole template piece by way of its TimeBonus, so settings changed on `piece`
        // reach only copies made afterwards. The frame that follows lets the copy settle its bonus
        // before a test reads it.
        auto* made = Instantiate(*piece->GetComponent<TimeBonus>(), Vec3{});
        world.StepFrames(1, 1 / 60.f);
        return made;
    }
    engine::test::TestWorld testWorld{{.registerTypes = RegisterMatch3Types}};
    World& world = testWorld.GetWorld();
    SceneObject* piece = nullptr;
};

// Each call makes a separate object, so comparing two references tells which material was picked.
AssetRef<Material> NewMaterial() {
    return std::make_shared<Material>();
}

}  // namespace

TEST_F(Bonus, EveryPieceKeepsItsBonusOnATimedLevelWithChanceOneAndShowsTheGlows) {
    Level<LevelGoalTimed>();
    for (int i = 0; i < 5; ++i) {
        TimeBonus* bonus = Make();
        EXPECT_EQ(bonus->bonusValue, 5);
        EXPECT_TRUE(bonus->bonusGlow->ActiveSelf());
        EXPECT_TRUE(bonus->ringGlow->ActiveSelf());
    }
}

TEST_F(Bonus, NoPieceKeepsABonusOnAMovesLevel) {
    Level<LevelGoalScored>();
    TimeBonus* bonus = Make();
    EXPECT_EQ(bonus->bonusValue, 0);
    EXPECT_FALSE(bonus->bonusGlow->ActiveSelf());
    EXPECT_FALSE(bonus->ringGlow->ActiveSelf());
}

TEST_F(Bonus, TheGlowTakesTheMaterialOfTheBonusClampedToTheList) {
    Level<LevelGoalTimed>();
    auto* settings = piece->GetComponent<TimeBonus>();
    const AssetRef<Material> one = NewMaterial(), two = NewMaterial();
    settings->bonusMaterials = {one, two};
    // The place in the list is the bonus value less one, held to the last entry: 5 would give
    // place 4, but two materials end at place 1, which is `two`. A value of 1 gives place 0, which
    // is `one`.
    EXPECT_EQ(Make()->bonusGlow->GetComponent<ParticleSystem>()->material, two);
    settings->bonusValue = 1;
    EXPECT_EQ(Make()->bonusGlow->GetComponent<ParticleSystem>()->material, one);
}

TEST_F(Bonus, ChanceZeroKeepsNoBonus) {
    Level<LevelGoalTimed>();
    piece->GetComponent<TimeBonus>()->chanceForBonus = 0;
    int kept = 0;
    // Adds 1 for each copy whose bonus is not 0, so a single kept bonus among the twenty fails the
    // test.
    for (int i = 0; i < 20; ++i) kept += Make()->bonusValue != 0;
    EXPECT_EQ(kept, 0);
}
