// Board benchmarks: the match queries and the deadlock test on seeded random boards, and the CPU
// time of a whole headless cascade (clear, collapse and refill until stable).

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

#include "board/Board.h"
#include "board/BoardTypes.h"
#include "board/GamePiece.h"
#include "board/Tile.h"
#include "engine/core/World.h"
#include "engine/scene/Instantiate.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A world with piece templates of seven colours and one board of side x side cells.
struct Bench {
    engine::World world;
    std::vector<engine::SceneObject*> templates;
    engine::SceneObject* tile = nullptr;

    Bench() {
        world.Logs().SetEcho(false);
        world.GetRandom().Seed(1234);
        RegisterBoardTypes(world.Types());
        for (int c = 0; c < 7; ++c) {
            engine::SceneObject* t = world.CreateTemplateObject("Piece");
            t->AddComponent<GamePiece>()->matchValue = static_cast<MatchValue>(c);
            templates.push_back(t);
        }
        tile = world.CreateTemplateObject("Tile");
        tile->AddComponent<Tile>();
    }

    Board* MakeBoard(int side, int colours) {
        Board* board = world.CreateObject("Board")->AddComponent<Board>();
        board->width = side;
        board->height = side;
        board->tileNormalPrefab = tile;
        board->chanceForCollectible = 0;
        for (int c = 0; c < colours; ++c)
            board->gamePiecePrefabs.emplace_back(templates[static_cast<size_t>(c)]);
        world.Step(kFrame);
        return board;
    }

    /// Places pieces of random colours (lines allowed) in every cell.
    void RandomColours(Board* board, std::mt19937& rng, int colours) {
        std::uniform_int_distribution<int> pick(0, colours - 1);
        for (int x = 0; x < board->width; ++x)
            for (int y = 0; y < board->height; ++y) {
                board->ClearPieceAt(x, y);
                engine::SceneObject* copy =
                    engine::Instantiate(*templates[static_cast<size_t>(pick(rng))],
                                        engine::Vec3(static_cast<float>(x), static_cast<float>(y)));
                board->MakeGamePiece(copy, x, y, 0);
            }
        world.Step(kFrame);
    }
};

void BM_FindAllMatches(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Bench bench;
    Board* board = bench.MakeBoard(side, 6);
    std::mt19937 rng(42);
    do bench.RandomColours(board, rng, 6);
    while (board->FindAllMatches().empty());
    size_t found = 0;
    for (auto _ : state) {
        PieceList matches = board->FindAllMatches();
        found = matches.size();
        benchmark::DoNotOptimize(matches.data());
    }
    state.counters["matched"] = static_cast<double>(found);
}
BENCHMARK(BM_FindAllMatches)->Arg(8)->Arg(9)->Arg(16)->Arg(64);

// The same query cycling over 16 seeded boards of six colours, each holding at least one line,
// so neither the branch predictor nor the caches learn one board.
void BM_FindAllMatchesVaried(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Bench bench;
    std::mt19937 rng(44);
    std::vector<Board*> boards;
    for (int i = 0; i < 16; ++i) {
        Board* board = bench.MakeBoard(side, 6);
        do bench.RandomColours(board, rng, 6);
        while (board->FindAllMatches().empty());
        boards.push_back(board);
    }
    size_t i = 0, found = 0;
    for (auto _ : state) {
        PieceList matches = boards[i]->FindAllMatches();
        found += matches.size();
        benchmark::DoNotOptimize(matches.data());
        if (++i == boards.size()) i = 0;
    }
    state.counters["matched"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FindAllMatchesVaried)->Arg(8)->Arg(9);

void BM_FindMatchesAt(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Bench bench;
    Board* board = bench.MakeBoard(side, 6);
    std::mt19937 rng(43);
    do bench.RandomColours(board, rng, 6);
    while (board->FindAllMatches().empty());
    int cell = 0;
    const int cells = side * side;
    for (auto _ : state) {
        PieceList matches = board->FindMatchesAt(cell / side, cell % side, 3);
        benchmark::DoNotOptimize(matches.data());
        if (++cell == cells) cell = 0;
    }
}
BENCHMARK(BM_FindMatchesAt)->Arg(8)->Arg(9)->Arg(16)->Arg(64);

// Line-free boards as the fill makes them; the test runs on several in turn.
void BM_IsDeadlocked(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Bench bench;
    std::vector<Board*> boards;
    for (int i = 0; i < 16; ++i) {
        Board* board = bench.MakeBoard(side, 6);
        board->fillYOffset = 0;
        board->SetupBoard();
        boards.push_back(board);
    }
    bench.world.Step(kFrame);
    BoardDeadlock* test = boards[0]->Object().GetComponent<BoardDeadlock>();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(test->IsDeadlocked(boards[i]->AllGamePieces(), 3));
        if (++i == boards.size()) i = 0;
    }
}
BENCHMARK(BM_IsDeadlocked)->Arg(8)->Arg(9);

// Line-free boards of seven colours, at least half of them without a move (the test then scans
// the whole board and logs its line). Such boards are rare, so the search for them (over a
// minute) is made once per run and kept for every repetition; only the test is timed.
struct NearDeadBoards {
    Bench bench;
    std::vector<Board*> boards;

    explicit NearDeadBoards(int side) {
        std::vector<Board*> dead, alive;
        while (dead.size() < 8 || alive.size() < 8) {
            Board* board = bench.MakeBoard(side, 7);
            board->fillYOffset = 0;
            board->SetupBoard();
            BoardDeadlock* test = board->Object().GetComponent<BoardDeadlock>();
            const bool deadlocked = test->IsDeadlockedFullScan(board->AllGamePieces(), 3);
            auto& list = deadlocked ? dead : alive;
            if (list.size() < 8) {
                list.push_back(board);
            } else {
                engine::Destroy(&board->Object());
            }
            bench.world.Step(kFrame);
        }
        for (size_t i = 0; i < 8; ++i) {
            boards.push_back(dead[i]);
            boards.push_back(alive[i]);
        }
    }
};

void BM_IsDeadlockedNearDead(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    static std::map<int, std::unique_ptr<NearDeadBoards>> made;  // by side, for the whole run
    std::unique_ptr<NearDeadBoards>& set = made[side];
    if (!set) set = std::make_unique<NearDeadBoards>(side);
    set->bench.world.MakeCurrent();
    set->bench.world.Logs().Clear();
    const std::vector<Board*>& boards = set->boards;
    BoardDeadlock* test = boards[0]->Object().GetComponent<BoardDeadlock>();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(test->IsDeadlocked(boards[i]->AllGamePieces(), 3));
        if (++i == boards.size()) i = 0;
    }
}
BENCHMARK(BM_IsDeadlockedNearDead)->Arg(8);

// One whole cascade on a set-up board: three pieces of the middle row are cleared as a line
// would be, then frames of 1/60 s run until the board is idle again. The time is the CPU time
// of those frames; the set-up is not counted.
void BM_Cascade(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<Bench>();
        Board* board = bench->MakeBoard(side, 6);
        board->SetupBoard();
        bench->world.StepFrames(60, kFrame);  // the set-up drop
        PieceList line;
        for (int x = side / 2 - 1; x <= side / 2 + 1; ++x)
            line.push_back(board->AllGamePieces().At(x, side / 2));
        state.ResumeTiming();
        board->ClearAndRefillBoard(line);
        frames = 0;
        while (board->isRefilling) {
            bench->world.Step(kFrame);
            ++frames;
        }
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_Cascade)->Arg(9)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
