// The heaviest inputs the limits accept, each made once per iteration: what one of them costs a
// frame and how much memory it takes (peak resident memory of the process, "peakMB").
//   BM_SpriteAtDrawingLimit   a 2048 x 2048 sprite of 7 soft circles, rasterised
//   BM_SoundAtRenderLimit     a 300 s clip of two-note chords (600 s of notes), synthesised
//   BM_SceneAtObjectLimit     a scene file of 10 000 objects, loaded
//   BM_BoardAtSizeLimit       a 128 x 128 board of the game's pieces and tiles, set up
//
//   ./build/bench/limits_bench

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "board/Board.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundArt.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteArt.h"
#include "engine/testing/TestWorld.h"
#include "game/Match3Types.h"

using namespace engine;

namespace {

double PeakMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::string Repeat(const std::string& item, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? "," : "") + item;
    return out;
}

void BM_SpriteAtDrawingLimit(benchmark::State& state) {
    World world;
    world.Logs().SetEcho(false);
    SpriteArt art;
    art.LoadText(R"({"s": {"size": [2048, 2048], "shapes": [)" +
                     Repeat(R"({"type": "circle", "radius": 900, "soft": 40})", 7) + "]}}",
                 "bench.json");
    for (auto _ : state) {
        auto sprite = art.MakeSprite("s");
        benchmark::DoNotOptimize(sprite->Pixels().data());
    }
    state.counters["peakMB"] = PeakMB();
}
BENCHMARK(BM_SpriteAtDrawingLimit)->Unit(benchmark::kMillisecond);

void BM_SoundAtRenderLimit(benchmark::State& state) {
    World world;
    world.Logs().SetEcho(false);
    SoundArt art;
    art.LoadText(R"({"long": {"notes": "C4+E4:60 C4+E4:60 C4+E4:30", "tempo": 30}})", "bench.json");
    if (!art.Has("long")) state.SkipWithError("the clip was refused");
    for (auto _ : state) {
        auto clip = art.MakeClip("long");
        benchmark::DoNotOptimize(clip->Samples().size());
        benchmark::DoNotOptimize(clip->Pcm().data());
    }
    state.counters["peakMB"] = PeakMB();
}
BENCHMARK(BM_SoundAtRenderLimit)->Unit(benchmark::kMillisecond);

void BM_SceneAtObjectLimit(benchmark::State& state) {
    test::TestWorld tw;
    const std::string scene =
        R"({"objects": [)" + Repeat(R"({"name": "o", "position": [1, 2, 0]})", 10000) + "]}";
    for (auto _ : state) {
        if (!tw.LoadSceneText("Big", scene)) state.SkipWithError("the scene was refused");
    }
    state.counters["peakMB"] = PeakMB();
}
BENCHMARK(BM_SceneAtObjectLimit)->Unit(benchmark::kMillisecond);

void BM_BoardAtSizeLimit(benchmark::State& state) {
    const std::string side = std::to_string(Board::kMaxSide);
    const std::string scene =
        R"({"objects": [{"name": "Board", "components": [{"type": "Board", "fields": {"width": )" + side +
        R"(, "height": )" + side +
        R"(, "fillYOffset": 0, "tileNormalPrefab": {"template": "TileNormal"}, "gamePiecePrefabs": [)"
        R"({"template": "PieceRed"}, {"template": "PieceBlue"}, {"template": "PieceGreen"}, )"
        R"({"template": "PieceYellow"}, {"template": "PieceMagenta"}, {"template": "PieceOrange"}]}}]}]})";
    for (auto _ : state) {
        state.PauseTiming();
        test::TestWorld tw;
        RegisterMatch3Types(tw->Types());
        if (!tw.LoadSceneText("BigBoard", scene)) state.SkipWithError("the scene was refused");
        Board* board = tw->FindObjectOfType<Board>();
        state.ResumeTiming();
        board->SetupBoard();
        tw.Step();
    }
    state.counters["peakMB"] = PeakMB();
}
BENCHMARK(BM_BoardAtSizeLimit)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
