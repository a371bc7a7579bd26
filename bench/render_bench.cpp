// Drawing cost of the SDL front end with the software renderer (the same on every machine):
//   BM_RenderFrame          one frame of 150 sprites, 40 UI elements and 3 particle systems at 540 x 960
//   BM_StartupToFirstFrame  a new world, its art, a scene and the first drawn frame
//
//   ./build/bench/render_bench

#include <benchmark/benchmark.h>

#if __has_include(<SDL.h>)  // built without the SDL front end (M3_SDL off) it measures nothing

#include <string>

#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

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

}  // namespace

#endif

BENCHMARK_MAIN();
