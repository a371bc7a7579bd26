// The mission cards of the shipped list against the levels they start: every number a card
// states comes from its level's scene (its limit and what it asks to collect), and locked levels
// show as locked, cannot be started, and open in the order the level grid opens them.

#include <cctype>

#include "FlowPlayer.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "game/CollectionGoal.h"
#include "game/LevelGoal.h"
#include "game/LevelGoalCollected.h"
#include "menus/LevelSelectMenu.h"

namespace {

using LevelManagement::LevelSelectMenu;

struct Card {
    std::string scene, title, text, authored, unlockKey;
    bool locked, playable, lockShown;
};

// Every card of the mission selection, stepped through with its Next arrow from the first.
std::vector<Card> Cards(flow::Player& p) {
    std::vector<Card> cards;
    p.Tap("PlayButton");
    LevelSelectMenu* menu = LevelSelectMenu::Instance();
    const std::string first = menu->CurrentMission()->Name();
    do {
        const auto* m = menu->CurrentMission();
        auto* play = p.world.FindObject("PlayButton")->GetComponent<engine::Button>();
        engine::SceneObject* lock = p.world.FindObject("MissionLock");
        cards.push_back({m->SceneName(), m->Name(),
                         p.world.FindObject("MissionDescription")->GetComponent<engine::Text>()->text,
                         m->Description(), m->UnlockKey(), LevelSelectMenu::IsLocked(*m),
                         play->IsInteractable(), lock != nullptr && lock->ActiveInHierarchy()});
        p.Tap("Next");
    } while (menu->CurrentMission()->Name() != first && cards.size() < 50);
    return cards;
}

// Whether the text holds a digit outside the names in braces.
bool HasDigit(const std::string& s) {
    int depth = 0;
    for (char c : s) {
        depth += c == '{' ? 1 : c == '}' ? -1 : 0;
        if (depth == 0 && std::isdigit(static_cast<unsigned char>(c))) return true;
    }
    return false;
}

}  // namespace

TEST(MissionCards, EveryCardStatesTheLimitAndTheGoalsOfItsLevel) {
    flow::Player p;
    p.StartToMainMenu();
    const std::vector<Card> cards = Cards(p);
    int levels = 0;
    for (const Card& card : cards) {
        if (card.scene.rfind("Level", 0) != 0) continue;
        SCOPED_TRACE(card.scene + ": " + card.text);
        ++levels;
        // The authored text holds no number of its own: every number is the scene's.
        EXPECT_FALSE(HasDigit(card.authored)) << card.authored;
        EXPECT_EQ(card.text.find('{'), std::string::npos);

        flow::Player level;
        ASSERT_TRUE(level.test.LoadScene(card.scene));
        auto* goal = level.world.FindObjectOfType<LevelGoal>();
        ASSERT_NE(goal, nullptr);
        goal->EnsureActivated();
        const std::string limit = goal->levelCounter == LevelCounter::Moves
                                      ? std::to_string(goal->movesLeft) + " moves"
                                      : std::to_string(goal->timeLeft) + " seconds";
        EXPECT_NE(card.text.find(limit), std::string::npos) << "the level's limit is " << limit;
        // Each collection goal's number, in the goal's order.
        size_t at = 0;
        if (auto* collected = dynamic_cast<LevelGoalCollected*>(goal)) {
            for (const auto& each : collected->collectionGoals) {
                ASSERT_TRUE(each);
                const std::string n = std::to_string(each->numberToCollect) + " ";
                at = card.text.find(n, at);
                EXPECT_NE(at, std::string::npos) << "the level collects " << n;
            }
        }
        EXPECT_EQ(level.Problems(), "");
    }
    EXPECT_EQ(levels, 12);
    EXPECT_EQ(p.Problems(), "");
}

TEST(MissionCards, LockedLevelsShowLockedCannotStartAndOpenInTheGridsOrder) {
    flow::Player p;
    p.StartToMainMenu();
    for (const Card& card : Cards(p)) {
        SCOPED_TRACE(card.scene);
        // The same stored flag opens the mission and the grid's button of the same level; the
        // first level and the walking scene are always open.
        const bool alwaysOpen = card.scene == "Level1" || card.scene.rfind("Level", 0) != 0;
        EXPECT_EQ(card.unlockKey, alwaysOpen ? "" : card.scene);
        EXPECT_EQ(card.locked, !alwaysOpen);
        EXPECT_EQ(card.playable, alwaysOpen);
        EXPECT_EQ(card.lockShown, !alwaysOpen);
    }

    // The last level, locked for a new player: its PLAY does nothing.
    LevelSelectMenu* menu = LevelSelectMenu::Instance();
    while (menu->CurrentMission()->SceneName() != "Level12") p.Tap("Previous");
    p.Tap("PlayButton");
    menu->OnPlayPressed();  // and not through a scene call either
    p.Wait(2);
    EXPECT_EQ(p.Scene(), "MainMenu");
    EXPECT_EQ(p.VisibleMenus(), std::vector<std::string>{"LevelSelectMenu"});
    EXPECT_EQ(engine::Prefs::HasKey("Level13"), false);

    // Won up to Level11 (its flag for Level12 stored): the card opens at its next showing.
    engine::Prefs::SetInt("Level12", 1);
    p.Tap("Next");
    p.Tap("Previous");
    EXPECT_FALSE(p.world.FindObject("MissionLock"));
    p.Tap("PlayButton");
    EXPECT_TRUE(p.WaitForScene("Level12"));
    EXPECT_EQ(p.Problems(), "");
}
