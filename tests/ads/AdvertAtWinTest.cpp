// The game manager's end of a won level shows the interstitial through the advert manager: only
// once it has loaded, and the level goes on without one.

#include <gtest/gtest.h>

#include "ads/AdvertManager.h"
#include "engine/core/World.h"
#include "engine/platform/HouseAdService.h"
#include "engine/platform/Prefs.h"
#include "engine/testing/TestWorld.h"
#include "game/GameManager.h"
#include "game/LevelGoalScored.h"
#include "game/Match3Types.h"
#include "game/ScoreManager.h"
#include "persistence/ONDEESTOU.h"

using namespace engine;

TEST(AdvertAtWin, AWonLevelShowsTheInterstitialOnlyOnceItHasLoaded) {
    struct Case {
        bool advertManager;
        float loadDelay;
        bool shown;
    };
    // clang-format off
    const Case cases[] = {
        {true, 1, true},
        {true, 30, false},
        {false, 1, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.advertManager << " " << c.loadDelay);
        engine::test::TestWorld worldTest({.registerTypes = RegisterMatch3Types});
        World& world = worldTest.GetWorld();
        AdConfig config;
        config.bannerUnitId = "banner";
        config.interstitialUnitId = "interstitial";
        config.loadDelay = c.loadDelay;
        AdService::Install(world, std::make_unique<HouseAdService>(world, config));

        if (c.advertManager) world.CreateObject("Adverts")->AddComponent<AdvertManager>();
        world.CreateObject("Tracker")->AddComponent<ONDEESTOU>()->fase = 4;
        world.BeginBatch();
        SceneObject* level = world.CreateObject("GameManager");
        auto* game = level->AddComponent<GameManager>();
        level->AddComponent<LevelGoalScored>()->scoreGoals = {10};
        world.EndBatch();

        world.StepFrames(2, 1 / 60.f);
        game->BeginGame();
        world.StepFrames(120, 1 / 60.f);  // the board-less level is ready; the advert has loaded
        ScoreManager::Instance()->AddScore(10);
        world.StepFrames(60, 1 / 60.f);
        ASSERT_TRUE(game->IsWinner());
        EXPECT_EQ(world.FindObject("HouseInterstitial") != nullptr, c.shown);
        EXPECT_EQ(Prefs::GetInt("Level3"), 1);  // the rest of the win goes on
    }
}
