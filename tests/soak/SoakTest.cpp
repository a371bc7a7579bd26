// The soak: hundreds of bot games over every level, each level reloaded game after game in one
// world, with the board's invariants checked after every settled move.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "board/Board.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "game/LevelGoal.h"
#include "game/ScoreManager.h"
#include "tools/BoardWatch.h"
#include "tools/Bot.h"
#include "tools/BotGame.h"
#include "tools/LevelReport.h"
#include "tools/ToolWorld.h"

namespace {

constexpr int kGames = 600;

/// Warning and error lines a level is expected to give (by level), which the soak lets pass.
const std::map<std::string, std::vector<std::string>> kExpectedLines = {};

bool Expected(const std::string& level, const std::string& text) {
    const auto it = kExpectedLines.find(level);
    return it != kExpectedLines.end() &&
           std::find(it->second.begin(), it->second.end(), text) != it->second.end();
}

/// The game's levels once it has any, else the tools' test levels.
std::string LevelAssets() {
    return LevelReport::CheckedLevelsRoot();
}

/// Checks one game as it runs; the first fault of each kind is reported with the game's seed.
class Watch {
  public:
    Watch(engine::World& world, std::string level, uint32_t seed)
        : world_(world), level_(std::move(level)), seed_(seed), logStart_(world.Logs().Lines().size()) {}

    void AfterFrame(const Bot& bot) {
        if (const auto* score = world_.FindObjectOfType<ScoreManager>()) {
            EXPECT_GE(score->CurrentScore(), lastScore_) << Where() << "the score fell";
            lastScore_ = std::max(lastScore_, score->CurrentScore());
        }
        if (bot.JustSettled() || bot.Done()) {
            ++settledMoves_;
            if (const Board* board = world_.FindObjectOfType<Board>())
                for (const std::string& fault : BoardWatch::Faults(*board)) ADD_FAILURE() << Where() << fault;
        }
        const auto& lines = world_.Logs().Lines();
        for (size_t i = std::min(logStart_, lines.size()); i < lines.size(); ++i)
            if (lines[i].level != engine::LogLevel::Info && !Expected(level_, lines[i].text))
                ADD_FAILURE() << Where() << "log: " << lines[i].text;
        logStart_ = lines.size();
    }
    int SettledMoves() const { return settledMoves_; }

  private:
    std::string Where() const { return level_ + " seed " + std::to_string(seed_) + ": "; }
    engine::World& world_;
    std::string level_;
    uint32_t seed_;
    size_t logStart_;
    int lastScore_ = 0;
    int settledMoves_ = 0;
};

}  // namespace

TEST(Soak, BotGamesOverEveryLevelKeepTheBoardWholeAndLeakNothing) {
    const std::string assets = LevelAssets();
    const std::vector<std::string> levels = LevelReport::Levels(assets);
    ASSERT_FALSE(levels.empty());
    const int perLevel = (kGames + static_cast<int>(levels.size()) - 1) / static_cast<int>(levels.size());
    int games = 0, moves = 0;
    for (size_t l = 0; l < levels.size(); ++l) {
        const auto started = std::chrono::steady_clock::now();
        const int gamesBefore = games, movesBefore = moves;
        ToolWorldOptions options;
        options.assetsRoot = assets;
        auto world = MakeToolWorld(options);
        world->Logs().SetLimit(20000);
        size_t ownObjects = 0;
        for (int g = 0; g < perLevel; ++g) {
            const uint32_t seed = 1000 * static_cast<uint32_t>(l + 1) + static_cast<uint32_t>(g);
            Watch watch(*world, levels[l], seed);
            size_t objectsAfterLoad = 0;
            int startMoves = -1;
            int64_t frame = 0;
            const BotGameResult result = BotGame::Play(*world, levels[l], seed, {}, [&](const Bot& bot) {
                // Two frames after the load every object of the level exists and has started.
                if (++frame == 2) {
                    objectsAfterLoad = world->ObjectCount();
                    if (const LevelGoal* goal = world->FindObjectOfType<LevelGoal>())
                        startMoves = goal->movesLeft;
                }
                watch.AfterFrame(bot);
            });
            if (!result.finished) {  // the rest of this level's games would stop the same way
                ADD_FAILURE() << levels[l] << " seed " << seed << ": " << result.problem;
                break;
            }
            // The bot's count of moves is the one the game took off its counter.
            if (const LevelGoal* goal = world->FindObjectOfType<LevelGoal>();
                goal && goal->levelCounter == LevelCounter::Moves) {
                EXPECT_EQ(result.movesUsed, startMoves - goal->movesLeft)
                    << levels[l] << " seed " << seed << ": the bot's moves differ from the game's";
            }
            if (g == 0) ownObjects = objectsAfterLoad;
            EXPECT_EQ(objectsAfterLoad, ownObjects)
                << levels[l] << " seed " << seed << ": objects after the reload differ from the first load's";
            ++games;
            moves += watch.SettledMoves();
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        std::printf("soak: %s: %d games, %d settled moves, %.2f s\n", levels[l].c_str(), games - gamesBefore,
                    moves - movesBefore, took.count());
    }
    EXPECT_GE(games, kGames);
    EXPECT_GT(moves, games * 5);
    std::printf("soak: %d games over %zu levels, %d settled moves checked\n", games, levels.size(), moves);
}
