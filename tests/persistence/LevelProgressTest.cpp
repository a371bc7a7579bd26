// Level progression: the released-level counter and the hand-placed buttons it unlocks, and the
// level grid built from its records and the stored unlock flags.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/Prefs.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Match3Types.h"
#include "persistence/BotaoLevel.h"
#include "persistence/ButtonSettings.h"
#include "persistence/LevelMana.h"

using namespace engine;

namespace {

// Plays the released-level counter, the stored "Level" value and hand-placed buttons against one
// another in a test world. Pressing a ButtonSettings can raise the counter and store it;
// activating one takes the stored value back into the counter. A LevelMana compares its own level
// with that counter and shows itself open or locked, which the tests see after a world step.
constexpr float kFrame = 1 / 60.f;

class Progress : public ::testing::Test {
  protected:
    Progress() {}
    ButtonSettings* Settings(int releasedLevel) {
        auto* s = world.CreateObject("Next" + std::to_string(releasedLevel))->AddComponent<ButtonSettings>();
        s->releasedLevel = releasedLevel;
        return s;
    }
    /// A hand-placed button as a scene shows it locked: not pressable, lock on, number off.
    LevelMana* LockedButton(int level) {
        SceneObject* o = world.CreateObject("Level" + std::to_string(level));
        o->AddComponent<Button>()->interactable = false;
        auto* mana = o->AddComponent<LevelMana>();
        mana->level = level;
        mana->cadeado = Ref<Image>(world.CreateObject("Lock", o)->AddComponent<Image>());
        mana->texto = Ref<Text>(world.CreateObject("Number", o)->AddComponent<Text>());
        mana->texto->SetEnabled(false);
        return mana;
    }
    static bool Unlocked(LevelMana* m) {
        return m->GetComponent<Button>()->interactable && !m->cadeado->Enabled() && m->texto->Enabled();
    }
    // Not the plain negation of Unlocked: a half-switched button, say pressable with its lock
    // still on, satisfies neither.
    static bool LooksLocked(LevelMana* m) {
        return !m->GetComponent<Button>()->interactable && m->cadeado->Enabled() && !m->texto->Enabled();
    }

    engine::test::TestWorld testWorld{{.registerTypes = RegisterMatch3Types}};
    // Refers into testWorld, so it must stay declared after it: members are initialised in
    // declaration order.
    World& world = testWorld.GetWorld();
};

}  // namespace

TEST_F(Progress, TheReleasedLevelCounterOnlyRises) {
    EXPECT_EQ(ButtonSettings::releasedLevelStatic.Get(), 1);
    Settings(3)->ButtonNextLevel();
    EXPECT_EQ(Prefs::GetInt("Level"), 3);

    Settings(5)->ButtonNextLevel();
    EXPECT_EQ(ButtonSettings::releasedLevelStatic.Get(), 5);
    EXPECT_EQ(Prefs::GetInt("Level"), 5);

    Prefs::DeleteKey("Level");  // shows whether the next presses write at all
    // 4 is below the counter's 5, so this press neither lowers the counter nor writes the key.
    Settings(4)->ButtonNextLevel();
    EXPECT_EQ(ButtonSettings::releasedLevelStatic.Get(), 5);
    EXPECT_FALSE(Prefs::HasKey("Level"));

    // A level equal to the counter does write: 5 against 5 puts the deleted key back.
    Settings(5)->ButtonNextLevel();
    EXPECT_EQ(Prefs::GetInt("Level", -1), 5);
}

TEST_F(Progress, TheCounterTakesTheStoredValueOnFirstActivation) {
    Settings(2);
    world.Step(kFrame);
    EXPECT_EQ(ButtonSettings::releasedLevelStatic.Get(), 1);  // nothing stored: stays

    Prefs::SetInt("Level", 4);
    // The component's own 2 plays no part on activation: the counter goes from 1 to the stored 4.
    Settings(2);
    world.Step(kFrame);
    EXPECT_EQ(ButtonSettings::releasedLevelStatic.Get(), 4);
}

TEST_F(Progress, HandPlacedButtonsUnlockUpToTheReleasedLevel) {
    LevelMana* first = LockedButton(1);
    LevelMana* sixth = LockedButton(6);
    world.Step(kFrame);
    EXPECT_TRUE(Unlocked(first));  // the counter starts at 1
    EXPECT_TRUE(LooksLocked(sixth));

    Prefs::SetInt("Level", 5);
    // Brings the stored 5 into the counter in the same step that settles the new buttons.
    Settings(5);
    LevelMana* fifth = LockedButton(5);
    sixth = LockedButton(6);
    world.Step(kFrame);
    EXPECT_TRUE(Unlocked(fifth));
    EXPECT_TRUE(LooksLocked(sixth));

    // Called directly, the two methods ignore the counter: level 6 opens while the counter is at
    // 5.
    sixth->LevelUnlocked();
    EXPECT_TRUE(Unlocked(sixth));
    sixth->LevelLocked();
    EXPECT_TRUE(LooksLocked(sixth));
    sixth->LevelSelect("Level6");
    EXPECT_EQ(sixth->SelectedLevel(), "Level6");
}
