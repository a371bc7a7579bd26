// Engine benchmarks: the frame loop, routine resumption, scene loading and instantiation.
//   build/bench/engine_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TempFolder.h"

using namespace engine;

namespace {

// Five benchmarks, each building its own World with log echo off so that console output does not
// distort the times. Two time bare World::Step calls over a prepared population, one of updating
// components and one of suspended routines. Two load the same generated 500-object scene, with and
// without the file being forgotten first, and the last copies a small template tree. Spinner,
// Waiter and Piece are the loads they carry, and SetItemsProcessed turns loop counts into rates
// per component, resumption, object or copied tree.
constexpr float kFrame = 1.0f / 60.0f;

struct Spinner : Component {
    float angle = 0;
    float speed = 90;
    // Only speed is reflected; angle is running state that OnUpdate builds up, 90 / 60 = 1.5 per
    // step at kFrame.
    void Reflect(Reflector& r) override { r.Field("speed", speed); }
    void OnUpdate() override { angle += speed * Time::DeltaTime(); }
};

struct Waiter : Component {
    int64_t resumed = 0;
    // Never finishes by itself, so a started routine stays suspended between frames and the number
    // being resumed is constant throughout the timed loop.
    Routine Wait() {
        for (;;) {
            co_await NextFrame{};
            ++resumed;
        }
    }
};

/// A board-piece-like component: a few values and references into its own tree.
struct Piece : Component {
    int matchValue = 0;
    float moveTime = 0.2f;
    Ref<SceneObject> glow;
    std::vector<Ref<SceneObject>> parts;
    Ref<Piece> self;
    // These strings are the keys used under "fields" in Scene500 and in the Bomb template, so a
    // renamed key must change there as well.
    void Reflect(Reflector& r) override {
        r.Field("matchValue", matchValue);
        r.Field("moveTime", moveTime);
        r.Field("glow", glow);
        r.Field("parts", parts);
        r.Field("self", self);
    }
};

void BM_ComponentUpdate(benchmark::State& state) {
    World world;
    world.Logs().SetEcho(false);
    for (int i = 0; i < 1000; ++i) world.CreateObject("o" + std::to_string(i))->AddComponent<Spinner>();
    world.Step(kFrame);  // OnStart
    for (auto _ : state) world.Step(kFrame);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ComponentUpdate);

void BM_RoutineResume(benchmark::State& state) {
    World world;
    world.Logs().SetEcho(false);
    for (int i = 0; i < 100; ++i) {
        auto* w = world.CreateObject("w" + std::to_string(i))->AddComponent<Waiter>();
        // 100 routines on each of 100 components give the 10000 resumptions per step that the item
        // count below assumes.
        for (int k = 0; k < 100; ++k) w->StartRoutine(w->Wait());
    }
    // Runs one frame untimed, so first-frame work of the new components stays out of the
    // measurement.
    world.Step(kFrame);
    for (auto _ : state) world.Step(kFrame);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_RoutineResume);

/// A scene of 100 rows, each a root with four children: 500 objects, 900 components.
std::string Scene500() {
    std::string objects;
    for (int row = 0; row < 100; ++row) {
        // Steps of ten leave room for the children's ids: row 3 is 30 and its cells are 31 to 34,
        // so no id repeats across rows.
        const int id = row * 10;
        std::string children;
        for (int c = 1; c <= 4; ++c) {
            children += (c > 1 ? "," : "") + std::string(R"({"id": )") + std::to_string(id + c) +
                        R"(, "name": "Cell", "position": [)" + std::to_string(c) + R"(, 0],
                "components": [{"type": "SpriteRenderer", "fields": {"color": [1, 0.5, 0.25, 1], "sortingOrder": 2}},
                               {"type": "BoxCollider2D", "fields": {"size": [1, 1]}}]})";
        }
        // References stay inside the row and use both spellings, an {"id": n} object for glow and
        // bare numbers for the rest. Row 3 gets glow 31, parts 32 and 33, and self 30.
        objects += (row ? "," : "") + std::string(R"({"id": )") + std::to_string(id) + R"(, "name": "Row)" +
                   std::to_string(row) + R"(", "tag": "Row", "position": [0, )" + std::to_string(row) + R"(],
            "components": [{"type": "Piece", "fields": {"matchValue": 3, "moveTime": 0.25, "glow": {"id": )" +
                   std::to_string(id + 1) + R"(}, "parts": [)" + std::to_string(id + 2) + "," +
                   std::to_string(id + 3) + R"(], "self": )" + std::to_string(id) + R"(}},
                           {"type": "SpriteRenderer", "fields": {"color": "#ff8040", "sortingOrder": 1}}],
            "children": [)" +
                   children + "]}";
    }
    return R"({"objects": [)" + objects + "]}";
}

void BM_SceneLoad500(benchmark::State& state) {
    test::TempFolder assets;
    assets.Write("build.json", R"({"scenes": ["Big"]})");
    assets.Write("scenes/Big.json", Scene500());
    World world;
    world.Logs().SetEcho(false);
    // The scene text names "Piece", so the type is registered before the first load.
    world.Types().Add<Piece>("Piece");
    SceneLoader& loader = SceneLoader::Of(world);
    loader.SetAssetsRoot(assets.Path());
    for (auto _ : state) {
        // Cold: the file is read, parsed and checked each time, then the old scene is replaced.
        loader.ForgetFiles();
        if (!SceneManager::LoadScene("Big")) state.SkipWithError("load refused");
        // Timed together with the load, so the figure includes the new scene's first frame.
        world.Step(kFrame);
    }
    // 100 rows of 1 + 4 objects. Scenes piling up instead of replacing one another would give a
    // larger count.
    if (world.ObjectCount() != 500) state.SkipWithError("wrong object count");
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_SceneLoad500)->Unit(benchmark::kMillisecond);

void BM_SceneReload500(benchmark::State& state) {
    test::TempFolder assets;
    assets.Write("build.json", R"({"scenes": ["Big"]})");
    assets.Write("scenes/Big.json", Scene500());
    World world;
    world.Logs().SetEcho(false);
    world.Types().Add<Piece>("Piece");
    SceneLoader::Of(world).SetAssetsRoot(assets.Path());
    // Nothing loads the scene before this loop, so the very first load is timed too.
    for (auto _ : state) {
        // Warm: the checked file is kept, so a reload only replaces the objects.
        SceneManager::LoadScene("Big");
        world.Step(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_SceneReload500)->Unit(benchmark::kMillisecond);

void BM_Instantiate10(benchmark::State& state) {
    World world;
    world.Logs().SetEcho(false);
    world.Types().Add<Piece>("Piece");
    // Ten objects: the root, Glow, three Parts, three Sparks, Shadow and Label. Glow, parts and
    // self point into the tree itself, so copying involves references as well as objects.
    SceneObject* tpl = SceneLoader::Of(world).TemplateFromText("Bomb", R"({"objects": [
        {"id": 1, "name": "Bomb", "components": [
            {"type": "Piece", "fields": {"matchValue": 2, "glow": 2, "parts": [3, 4, 5], "self": 1}},
            {"type": "SpriteRenderer", "fields": {"color": [1, 1, 1, 1]}},
            {"type": "CircleCollider2D", "fields": {"radius": 0.5}}],
         "children": [
            {"id": 2, "name": "Glow", "components": [{"type": "SpriteRenderer"}]},
            {"id": 3, "name": "Part", "components": [{"type": "SpriteRenderer"}]},
            {"id": 4, "name": "Part", "components": [{"type": "SpriteRenderer"}]},
            {"id": 5, "name": "Part", "children": [
                {"name": "Spark", "components": [{"type": "SpriteRenderer"}]},
                {"name": "Spark", "components": [{"type": "SpriteRenderer"}]},
                {"name": "Spark", "components": [{"type": "SpriteRenderer"}]}]},
            {"name": "Shadow", "components": [{"type": "SpriteRenderer"}]},
            {"name": "Label"}]}]})");
    if (!tpl) {
        state.SkipWithError("template refused");
        return;
    }
    std::vector<SceneObject*> made;
    // Room for a full batch up front keeps vector growth out of the timing; clear() below keeps
    // that capacity.
    made.reserve(1000);
    for (auto _ : state) {
        made.push_back(Instantiate(*tpl, Vec3{1, 2, 0}));
        // Clearing out every 1000 copies bounds the world's size, with the clock stopped so that
        // only Instantiate and the push are measured. In 2500 iterations this happens twice, and
        // the last 500 copies are left to the world.
        if (made.size() == 1000) {
            state.PauseTiming();
            for (SceneObject* o : made) world.Destroy(o);
            world.Step(kFrame);
            made.clear();
            state.ResumeTiming();
        }
    }
    // One item is a whole ten-object tree, not a single object.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Instantiate10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
