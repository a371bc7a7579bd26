// Each shipped level's own best score and stars: the win window shows the final score, lights the
// earned stars one after another with their sound and says "New best!" only when the score beat
// the level's best; the HUD's high-score label shows the level's best; the level grid shows each
// unlocked level's best stars under its number; the mission cards show the best score and stars.

#include <set>

#include "FlowPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Image.h"
#include "game/GameManager.h"
#include "game/LevelGoal.h"
#include "game/ScoreManager.h"
#include "menus/LevelSelectMenu.h"
#include "persistence/BotaoLevel.h"
#include "presentation/RectXformMover.h"
#include "presentation/WinStars.h"

namespace {

using LevelManagement::LevelSelectMenu;

/// How many of the images show the lit sprite (and whether all of them are drawn at all).
int LitCount(const std::vector<engine::Ref<engine::Image>>& stars,
             const engine::AssetRef<engine::Sprite>& lit) {
    int count = 0;
    for (const auto& star : stars)
        if (star && star->sprite == lit) ++count;
    return count;
}

bool AllShown(const std::vector<engine::Ref<engine::Image>>& stars, bool shown) {
    for (const auto& star : stars)
        if (!star || (star->Enabled() && star->Object().ActiveInHierarchy()) != shown) return false;
    return true;
}

}  // namespace

TEST(LevelRecords, TheWinWindowLightsItsStarsInTurnAndSaysNewBestOnlyForABetterScore) {
    for (int game = 0; game < 2; ++game) {
        SCOPED_TRACE(game);
        flow::Player p;
        if (game == 1) engine::Prefs::SetInt("Best2", 1000000);  // a best this game cannot beat
        ASSERT_TRUE(p.test.LoadScene("Level2"));  // the seeded bot wins it with all three stars
        p.StartLevel();
        ASSERT_TRUE(p.WinLevel(3));
        auto* window = p.world.FindObject("WinWindow");
        auto* stars = window->GetComponent<WinStars>();
        const int earned = LevelGoal::Instance()->scoreStars;
        const int score = ScoreManager::Instance()->CurrentScore();
        ASSERT_EQ(earned, 3);
        EXPECT_EQ(p.world.FindObject("WinScore")->GetComponent<engine::Text>()->text,
                  "Score: " + std::to_string(score));
        engine::SceneObject* ribbon = stars->newBest.Get();
        ASSERT_NE(ribbon, nullptr);

        // Frame by frame: the lit count rises by one at a time, each rise with a star sound, a
        // few tenths of a second apart; the ribbon comes after the last star.
        std::vector<int> risesAt;
        std::set<uint64_t> sounds;  // the star sounds started while the window shows
        for (auto* source : p.world.FindObjectsOfType<engine::AudioSource>())
            if (source->Object().Name() == "SoundFXgame_star") sounds.insert(source->Object().Id());
        const size_t before = sounds.size();
        int frame = 0, lit = stars->LitStars();
        EXPECT_EQ(lit, 0) << "no star is lit as the window arrives";
        while (frame < 300 && !(lit == earned && ribbon->ActiveSelf())) {
            p.world.Step(p.test.FrameTime());
            ++frame;
            for (auto* source : p.world.FindObjectsOfType<engine::AudioSource>())
                if (source->Object().Name() == "SoundFXgame_star") sounds.insert(source->Object().Id());
            if (stars->LitStars() != lit) {
                EXPECT_EQ(stars->LitStars(), lit + 1);
                EXPECT_FALSE(ribbon->ActiveSelf()) << "the ribbon waits for the stars";
                EXPECT_FALSE(window->GetComponent<RectXformMover>()->IsMoving()) << "the window stands still";
                lit = stars->LitStars();
                risesAt.push_back(frame);
            }
            if (game == 1 && lit == earned && frame > risesAt.back() + 60) break;
        }
        ASSERT_EQ(risesAt.size(), 3u);
        EXPECT_GE(risesAt[1] - risesAt[0], 15);
        EXPECT_GE(risesAt[2] - risesAt[1], 15);
        EXPECT_EQ(sounds.size() - before, 3u);
        EXPECT_EQ(ribbon->ActiveSelf(), game == 0) << "New best! only when the score beat the best";
        EXPECT_EQ(engine::Prefs::GetInt("Best2"), game == 0 ? score : 1000000);
        EXPECT_EQ(engine::Prefs::GetInt("Stars2"), 3);
        EXPECT_EQ(p.Problems(), "");
    }
}

TEST(LevelRecords, TheHudShowsThisLevelsBestNotTheBestOfAnother) {
    flow::Player p;
    engine::Prefs::SetInt("HiScore", 9000);
    engine::Prefs::SetInt("Best2", 1500);
    ASSERT_TRUE(p.test.LoadScene("Level2"));
    p.StartLevel();
    EXPECT_EQ(p.world.FindObject("HighScore")->GetComponent<engine::Text>()->text, "HighScore: 1500");
    ASSERT_TRUE(p.test.LoadScene("Level3"));  // never played
    p.StartLevel();
    EXPECT_EQ(p.world.FindObject("HighScore")->GetComponent<engine::Text>()->text, "HighScore: 0");
}

TEST(LevelRecords, TheGridShowsTheBestStarsOfUnlockedLevelsOnly) {
    flow::Player p;
    engine::Prefs::SetInt("Level2", 1);
    engine::Prefs::SetInt("Stars1", 3);
    engine::Prefs::SetInt("Stars2", 1);
    engine::Prefs::SetInt("Stars3", 2);  // stored, but Level3 is still locked
    ASSERT_TRUE(p.test.LoadScene("Menu"));
    p.world.Step(p.test.FrameTime());
    std::map<std::string, BotaoLevel*> buttons;
    for (BotaoLevel* b : p.world.FindObjectsOfType<BotaoLevel>()) buttons[b->levelTxtBTN->text] = b;
    ASSERT_EQ(buttons.size(), 12u);
    struct Row {
        const char* level;
        bool shown;
        int lit;
    };
    for (const Row& row : {Row{"1", true, 3}, Row{"2", true, 1}, Row{"3", false, 2}, Row{"4", false, 0}}) {
        SCOPED_TRACE(row.level);
        BotaoLevel* b = buttons[row.level];
        ASSERT_EQ(b->stars.size(), 3u);
        EXPECT_TRUE(AllShown(b->stars, row.shown));
        EXPECT_EQ(LitCount(b->stars, b->litStar), row.lit);
    }
}

TEST(LevelRecords, MissionCardsShowTheirLevelsBestScoreAndStars) {
    flow::Player p;
    engine::Prefs::SetInt("Best1", 2500);
    engine::Prefs::SetInt("Stars1", 2);
    p.StartToMainMenu();
    p.Tap("PlayButton");
    LevelSelectMenu* menu = LevelSelectMenu::Instance();
    ASSERT_NE(menu, nullptr);
    auto* best = p.world.FindObject("MissionBest")->GetComponent<engine::Text>();
    std::vector<engine::Ref<engine::Image>> stars;
    for (const char* name : {"BestStar1", "BestStar2", "BestStar3"})
        stars.emplace_back(p.world.FindObject(name)->GetComponent<engine::Image>());
    auto lit = [&] {
        return LitCount(stars, stars[0]->sprite == stars[2]->sprite ? nullptr : stars[0]->sprite);
    };
    ASSERT_EQ(menu->CurrentMission()->SceneName(), "Level1");
    EXPECT_EQ(best->text, "Best: 2500");
    EXPECT_TRUE(AllShown(stars, true));
    EXPECT_EQ(lit(), 2);
    p.Tap("Next");
    ASSERT_EQ(menu->CurrentMission()->SceneName(), "Level2");
    EXPECT_EQ(best->text, "Best: 0");
    EXPECT_TRUE(AllShown(stars, true));
    EXPECT_NE(stars[0]->sprite, nullptr);
    EXPECT_EQ(stars[0]->sprite, stars[2]->sprite) << "all dim";
    p.Tap("Previous");
    p.Tap("Previous");
    ASSERT_EQ(menu->CurrentMission()->SceneName(), "Sample");  // names no level: no record row
    EXPECT_EQ(best->text, "");
    EXPECT_TRUE(AllShown(stars, false));
    EXPECT_EQ(p.Problems(), "");
}

// Played from the main menu, a won level shows the interstitial advert over the win window: the
// stars and their sounds wait until the player has closed it, then light in turn.
TEST(LevelRecords, TheWinWindowsStarsWaitForTheAdvertOverItToClose) {
    flow::Player p;
    p.StartToMainMenu();
    if (HasFatalFailure()) return;
    p.Tap("PlayButton");
    p.Tap("PlayButton");  // the first mission: Level1
    ASSERT_TRUE(p.WaitForScene("Level1", 5));
    p.StartLevel();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(p.WinLevel(5));
    ASSERT_TRUE(p.WaitFor([&] { return p.world.FindObject("HouseInterstitialClose") != nullptr; }, 3));
    auto* stars = p.world.FindObject("WinWindow")->GetComponent<WinStars>();
    const int earned = LevelGoal::Instance()->scoreStars;
    ASSERT_GE(earned, 1);
    std::set<uint64_t> sounds;  // the star sounds started, each once
    auto listenFor = [&] {
        for (auto* source : p.world.FindObjectsOfType<engine::AudioSource>())
            if (source->Object().Name() == "SoundFXgame_star") sounds.insert(source->Object().Id());
        return false;
    };
    listenFor();
    const size_t soundsBefore = sounds.size();
    // Long enough for every star and the ribbon, were nothing over the window.
    p.WaitFor(listenFor, 4);
    ASSERT_NE(p.world.FindObject("HouseInterstitial"), nullptr) << "the advert stays until closed";
    EXPECT_EQ(stars->LitStars(), 0) << "no star lights under the advert";
    EXPECT_EQ(sounds.size(), soundsBefore) << "no star sound under the advert";
    EXPECT_FALSE(stars->newBest->ActiveSelf());

    p.Tap("HouseInterstitialClose");
    ASSERT_EQ(p.world.FindObject("HouseInterstitial"), nullptr);
    EXPECT_TRUE(p.WaitFor(
        [&] {
            listenFor();
            return stars->LitStars() == earned && stars->newBest->ActiveSelf();
        },
        4))
        << "the stars light, then the first win's \"New best!\"";
    EXPECT_EQ(sounds.size() - soundsBefore, static_cast<size_t>(earned)) << "one sound a star";
    EXPECT_EQ(p.Problems(), "");
}

// A mission that names no level has no record: its card draws no strip at all, not an empty dark
// band over the foot of its picture.
TEST(LevelRecords, ACardWithoutALevelDrawsNoRecordStrip) {
    flow::Player p;
    p.StartToMainMenu();
    p.Tap("PlayButton");
    LevelSelectMenu* menu = LevelSelectMenu::Instance();
    ASSERT_NE(menu, nullptr);
    engine::SceneObject* strip = p.world.FindObject("MissionRecord");
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(menu->CurrentMission()->SceneName(), "Level1");
    EXPECT_TRUE(strip->ActiveInHierarchy());
    p.Tap("Previous");
    ASSERT_EQ(menu->CurrentMission()->SceneName(), "Sample");
    EXPECT_FALSE(strip->ActiveInHierarchy());
    p.Tap("Next");
    EXPECT_TRUE(strip->ActiveInHierarchy()) << "back on a level's card";
    EXPECT_EQ(p.Problems(), "");
}
