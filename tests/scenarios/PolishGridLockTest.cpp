// The shipped level grid shows a lock picture on every button that cannot be pressed and none on
// those that can (button 1, and a level unlocked by a win).

#include <gtest/gtest.h>

#include "engine/platform/Prefs.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "game/Match3Types.h"
#include "persistence/BotaoLevel.h"

TEST(PolishGridLock, LockedButtonsShowTheLockAndUnlockedOnesTheirNumber) {
    engine::test::TestWorld test;
    engine::World& world = test.GetWorld();
    RegisterMatch3Types(world.Types());
    engine::Prefs::SetInt("Level3", 1);
    ASSERT_TRUE(test.LoadScene("Menu"));
    test.Step(2);
    auto buttons = world.FindObjectsOfType<BotaoLevel>();
    ASSERT_EQ(buttons.size(), 12u);
    for (BotaoLevel* b : buttons) {
        const std::string& label = b->levelTxtBTN->text;
        SCOPED_TRACE(label);
        const bool unlocked = label == "1" || label == "3";
        EXPECT_EQ(b->GetComponent<engine::Button>()->interactable, unlocked);
        ASSERT_TRUE(b->cadeado);
        EXPECT_TRUE(b->cadeado->sprite);  // the lock art is found
        EXPECT_EQ(b->cadeado->Enabled() && b->cadeado->Object().ActiveInHierarchy(), !unlocked);
        EXPECT_EQ(b->levelTxtBTN->Enabled(), unlocked);
    }
    EXPECT_EQ(test.LogDump().find("rror"), std::string::npos) << test.LogDump();
}
