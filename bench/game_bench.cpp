// Headless game figures: frames of a 9 x 9 level during a cascade with every effect, and whole
// bot games of Level1.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "board/Board.h"
#include "board/Bomb.h"
#include "board/Collectible.h"
#include "board/GamePiece.h"
#include "board/Tile.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "tools/Bot.h"
#include "tools/BotGame.h"
#include "tools/LevelReport.h"
#include "tools/ToolWorld.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// A level the benchmarks play: its assets folder ("" for the game's own) and scene.
struct BenchLevel {
    std::string assets;
    std::string scene;
};

std::string TestAssets() {
    return std::string(M3_SOURCE_DIR) + "/tests/tools/assets";
}

/// What one seeded bot game of a level shows: whether it reached its end, the board's size, and
/// how many kinds of board feature (each with its own effects) its set-up board holds.
struct Probe {
    bool finished = false;
    int width = 0, height = 0;
    int kinds = 0;
};

Probe ProbeLevel(const BenchLevel& level) {
    ToolWorldOptions options;
    options.assetsRoot = level.assets;
    auto world = MakeToolWorld(options);
    Probe probe;
    bool looked = false;
    const BotGameResult result = BotGame::Play(*world, level.scene, 1, {}, [&](const Bot& bot) {
        const Board* board = world->FindObjectOfType<Board>();
        if (looked || !board || bot.GetPhase() != Bot::Phase::Playing) return;
        looked = true;
        probe.width = board->width;
        probe.height = board->height;
        bool breakable = false, obstacle = false, collectible = false, bomb = false;
        for (int x = 0; x < board->width; ++x) {
            for (int y = 0; y < board->height; ++y) {
                if (const Tile* tile = board->TileAt(x, y)) {
                    breakable = breakable || tile->tileType == TileType::Breakable;
                    obstacle = obstacle || tile->tileType == TileType::Obstacle;
                }
                const GamePiece* piece = board->PieceAt(x, y);
                collectible = collectible || dynamic_cast<const Collectible*>(piece);
                bomb = bomb || dynamic_cast<const Bomb*>(piece);
            }
        }
        probe.kinds = breakable + obstacle + collectible + bomb;
    });
    probe.finished = result.finished;
    return probe;
}

/// The game's Level1 once a bot game of it can end, else the tools' test Level1.
const BenchLevel& BotGameLevel() {
    static const BenchLevel level = [] {
        const BenchLevel game{"", "Level1"};
        return ProbeLevel(game).finished ? game : BenchLevel{TestAssets(), "Level1"};
    }();
    return level;
}

/// The 9 x 9 level of the game whose bot games end and whose board holds the most kinds of
/// feature (breakable tiles, obstacles, collectibles, bombs: the most kinds of effect), the first
/// of those in build order; else the tools' test Level1 (9 x 9).
const BenchLevel& CascadeLevel() {
    static const BenchLevel level = [] {
        BenchLevel best{TestAssets(), "Level1"};
        int bestKinds = -1;
        for (const std::string& scene : LevelReport::Levels()) {
            const BenchLevel game{"", scene};
            const Probe probe = ProbeLevel(game);
            if (probe.finished && probe.width == 9 && probe.height == 9 && probe.kinds > bestKinds) {
                best = game;
                bestKinds = probe.kinds;
            }
        }
        return best;
    }();
    return level;
}

/// "Level1 (game)" or "Level1 (tools' test level)": the benchmark's label.
std::string Label(const BenchLevel& level) {
    return level.scene + (level.assets.empty() ? " (game)" : " (tools' test level)");
}

/// A level being played by the bot, paused at the start of each cascade.
class LevelInPlay {
  public:
    LevelInPlay(const BenchLevel& level, uint32_t seed) {
        ToolWorldOptions options;
        options.assetsRoot = level.assets;
        options.seed = seed;
        world_ = MakeToolWorld(options);
        bot_ = std::make_unique<Bot>(*world_);
        engine::SceneManager::LoadScene(level.scene);
        world_->Step(kFrame);
    }
    /// Lets the bot play until its next swap has started a cascade; false when the level ends first.
    bool ToNextCascade() {
        const int swaps = bot_->Gestures();
        for (int frame = 0; frame < 60 * 120; ++frame) {
            bot_->Update();
            world_->Step(kFrame);
            const Board* board = world_->FindObjectOfType<Board>();
            if (bot_->Done()) return false;
            if (board && board->isRefilling && bot_->Gestures() > swaps) return true;
        }
        return false;
    }
    /// Steps frames until the cascade is over; the number of frames. The board is found once and
    /// held (as the bot holds it), so the frames timed are the game's, not a lookup by type.
    int StepCascade() {
        int frames = 0;
        const engine::Ref<Board> board(world_->FindObjectOfType<Board>());
        while (board && board->isRefilling && frames < 6000) {
            world_->Step(kFrame);
            ++frames;
        }
        return frames;
    }

  private:
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<Bot> bot_;
};

// Frames of a 9 x 9 level while a swap's cascade clears, blasts, collapses and refills, with the
// particle effects and sounds of every cleared piece. Each iteration is one whole cascade; the
// figure is the time per frame.
void BM_LevelFrame(benchmark::State& state) {
    const BenchLevel& played = CascadeLevel();
    state.SetLabel(Label(played));
    std::unique_ptr<LevelInPlay> level;
    uint32_t seed = 1;
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!level || !level->ToNextCascade()) {
            level = std::make_unique<LevelInPlay>(played, seed++);
            if (!level->ToNextCascade()) {
                state.SkipWithError("the level never reached a cascade");
                break;
            }
        }
        state.ResumeTiming();
        frames += level->StepCascade();
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["frame_time"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

// One complete bot game of Level1 (the game's once it can be played to its end) at 60 frames a second, from
// the scene load in a fresh world to the settled board after the end: the figure is games per second.
void BM_BotGame(benchmark::State& state) {
    const BenchLevel& played = BotGameLevel();
    state.SetLabel(Label(played));
    uint32_t seed = 1;
    int64_t frames = 0;
    for (auto _ : state) {
        ToolWorldOptions options;
        options.assetsRoot = played.assets;
        options.seed = seed;
        auto world = MakeToolWorld(options);
        const BotGameResult result = BotGame::Play(*world, played.scene, seed++);
        if (!result.finished) {
            state.SkipWithError(result.problem.c_str());
            break;
        }
        frames += result.frames;
        benchmark::DoNotOptimize(result.score);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["frames_per_game"] = benchmark::Counter(
        static_cast<double>(frames) / static_cast<double>(std::max<int64_t>(state.iterations(), 1)));
}
BENCHMARK(BM_BotGame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
