// Drawing cost of the SDL front end with the software renderer (the same on every machine):
//   BM_RenderFrame          one frame of 150 sprites, 40 UI elements and 3 particle systems at 540 x 960
//   BM_StartupToFirstFrame  a new world, its art, a scene and the first drawn frame
//   BM_CascadeFrameDrawn    a frame of Level7 during a cascade, stepped and drawn (main thread)
//
//   ./build/bench/render_bench

#include <benchmark/benchmark.h>

#if __has_include(<SDL.h>)  // built without the SDL front end (M3_SDL off) it measures nothing

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tools/Bot.h"
#include "tools/ToolWorld.h"

using namespace engine;

namespace {

void BuildScene(World& w) {
    Assets& a = w.GetAssets();
    SceneObject* cam = w.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->SetPosition({4, 4, -10});
    cam->AddComponent<Camera>()->orthographicSize = 8;
    const Color colours[] = {{1, 0.3f, 0.3f}, {0.3f, 0.6f, 1}, {1, 0.85f, 0.3f}, {0.4f, 0.85f, 0.4f}};
    int sprites = 0;
    for (int x = 0; x < 9 && sprites < 150; ++x)
        for (int y = 0; y < 9 && sprites < 150; ++y) {
            SceneObject* tile = w.CreateObject("tile");
            tile->SetPosition({static_cast<float>(x), static_cast<float>(y), 0});
            tile->AddComponent<SpriteRenderer>()->sprite = a.Get<Sprite>("demo_tile");
            ++sprites;
            if (sprites >= 150) break;
            SceneObject* piece = w.CreateObject("piece", tile);
            auto* sr = piece->AddComponent<SpriteRenderer>();
            sr->sprite = a.Get<Sprite>("demo_piece");
            sr->color = colours[(x + y) % 4];
            sr->sortingOrder = 1;
            ++sprites;
        }
    for (int i = 0; i < 3; ++i) {
        SceneObject* fx = w.CreateObject("fx");
        fx->SetPosition({2.0f + 2 * i, 4, 0});
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->looping = true;
        ps->rateOverTime = 60;
        ps->startLifetime = 0.8f;
        ps->spin = 180;
        ps->material = a.Get<Material>(i == 0 ? "fx_spark" : "fx_glow");
    }
    SceneObject* root = w.CreateObject("Canvas");
    root->AddComponent<Canvas>();
    for (int i = 0; i < 20; ++i) {
        SceneObject* b = w.CreateObject("button", root);
        auto* r = b->AddComponent<RectTransform>();
        r->anchorMin = r->anchorMax = {0, 0};
        r->anchoredPosition = {140.0f + (i % 4) * 260, 200.0f + (i / 4) * 330};
        r->sizeDelta = {240, 110};
        b->AddComponent<Image>()->sprite = a.Get<Sprite>(i % 2 ? "ui_button" : "ui_panel");
        b->AddComponent<Button>();
        SceneObject* label = w.CreateObject("label", b);
        auto* lr = label->AddComponent<RectTransform>();
        lr->anchorMin = {0, 0};
        lr->anchorMax = {1, 1};
        lr->sizeDelta = {0, 0};
        auto* t = label->AddComponent<Text>();
        t->text = "Label " + std::to_string(i);
        t->fontSize = 40;
        t->outlineColor = {0, 0, 0, 0.5f};
    }
    w.StepFrames(30, 1 / 60.f);  // particles in flight
}

void BM_RenderFrame(benchmark::State& state) {
    World world;
    world.Logs().SetEcho(false);
    BuildScene(world);
    Offscreen target(540, 960);
    SdlRenderer renderer(target.Renderer());
    renderer.Draw(world);  // textures made once, as in the game
    for (auto _ : state) {
        world.Step(1 / 60.f);
        renderer.Draw(world);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        World world;
        world.Logs().SetEcho(false);
        BuildScene(world);
        Offscreen target(540, 960);
        SdlRenderer renderer(target.Renderer());
        renderer.Draw(world);
        benchmark::DoNotOptimize(target.Pixel(270, 480));
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Frames of the game's Level7 (9 x 9 with holes, obstacles, breakable tiles and bombs) while the
// bot's swaps cascade, each stepped and drawn at 540 x 960 as the window does (without the
// present). One iteration is one frame; "median_ms" is the median main-thread CPU of a frame.
void BM_CascadeFrameDrawn(benchmark::State& state) {
    std::unique_ptr<World> world;
    std::unique_ptr<Bot> bot;
    Offscreen target(540, 960);
    std::unique_ptr<SdlRenderer> renderer;
    uint32_t seed = 1;
    auto start = [&] {
        ToolWorldOptions options;
        options.seed = seed++;
        world = MakeToolWorld(options);
        world->Logs().SetEcho(false);
        bot = std::make_unique<Bot>(*world);
        renderer = std::make_unique<SdlRenderer>(target.Renderer());
        SceneManager::LoadScene("Level7");
        world->Step(1 / 60.f);
    };
    auto cascading = [&] {
        const Board* board = world->FindObjectOfType<Board>();
        return board && board->isRefilling;
    };
    std::vector<double> frames;
    start();
    for (auto _ : state) {
        state.PauseTiming();
        // Play (drawing every frame, as the window does) until a cascade runs.
        for (int i = 0; !cascading() && i < 60 * 60; ++i) {
            if (bot->Done()) start();
            bot->Update();
            world->Step(1 / 60.f);
            renderer->Draw(*world);
        }
        state.ResumeTiming();
        const double t0 = ThreadCpuMs();
        world->Step(1 / 60.f);
        renderer->Draw(*world);
        frames.push_back(ThreadCpuMs() - t0);
    }
    if (!frames.empty()) {
        std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
        state.counters["median_ms"] = frames[frames.size() / 2];
    }
}
BENCHMARK(BM_CascadeFrameDrawn)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

#endif

BENCHMARK_MAIN();
