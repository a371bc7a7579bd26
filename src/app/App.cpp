#include "app/App.h"

#include <SDL.h>
#include <locale.h>
#include <sys/resource.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/AppOptions.h"
#include "app/ToolModes.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlWindowMode.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/RasterCache.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "game/Match3Types.h"

using namespace engine;

namespace app {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWindowWidth = 540, kWindowHeight = 960;
constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
constexpr int kHeadlessFrames = 600;

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The largest resident memory of the process so far, in megabytes.
double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Hands the heap's free pages back to the system. The C library keeps freed memory for reuse, so
// after a scene change the old scene's objects and pictures would stay resident for good.
void ReturnFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Starts the first scene: the one named by --scene, else build index 0 of the build list. False
// when neither can be loaded (the scene manager has said why).
bool StartFirstScene(const AppOptions& o) {
    if (!o.scene.empty()) return SceneManager::LoadScene(o.scene);
    return SceneManager::SceneCount() > 0 && SceneManager::LoadScene(0);
}

int NoSceneToShow() {
    std::fprintf(stderr, "match3: no scene to show\n");
    return 1;
}

int RunHeadless(World& world, const AppOptions& o, Clock::time_point start) {
    const int frames = o.frames.value_or(kHeadlessFrames);
    std::unique_ptr<Offscreen> target;
    std::unique_ptr<SdlRenderer> renderer;
    if (!o.screenshot.empty()) {
        target = std::make_unique<Offscreen>(kWindowWidth, kWindowHeight);
        if (!target->Ok()) return 1;
        renderer = std::make_unique<SdlRenderer>(target->Renderer());
    }
    Screen::SetSize(kWindowWidth, kWindowHeight);
    for (int i = 0; i < frames && !world.QuitRequested(); ++i) world.Step(kHeadlessFrameTime);
    if (renderer) {
        renderer->Draw(world);
        if (!renderer->SavePng(o.screenshot)) return 1;
    }
    if (o.timing)
        std::fprintf(stderr, "match3: %d headless frames in %.1f ms; peak memory %.1f MB\n", frames,
                     MsSince(start), PeakMegabytes());
    return 0;
}

int RunWindow(World& world, const AppOptions& o, Clock::time_point start) {
    // Without a display SDL would fall back to an invisible window, after its display probes
    // print their own complaints; say so once and run headless instead.
    if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "match3: no display (neither DISPLAY nor WAYLAND_DISPLAY is set): running headless\n");
        if (!StartFirstScene(o)) return NoSceneToShow();
        return RunHeadless(world, o, start);
    }
    // Sprites rasterised by the last start come from the data folder's cache file, read and
    // checked on a second thread while SDL opens the window; this start's are kept there once the
    // window first comes to rest.
    world.MakeCurrent();
    const auto rasterCache = std::make_shared<RasterCache>(Files::DataPath(RasterCache::kFileName));
    std::jthread preload([rasterCache] { rasterCache->Preload(); });
    // The first scene (its file, templates and art) is read on another thread meanwhile; nothing
    // else touches the world until it is joined. That thread keeps the "C" locale for itself:
    // SDL sets the process's locale for a moment while it opens its input method, and numbers in
    // the files must read the same whatever the player's locale.
    bool sceneStarted = false;
    std::jthread sceneRead([&o, &sceneStarted] {
        const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
        const locale_t previous = c ? uselocale(c) : nullptr;
        sceneStarted = StartFirstScene(o);
        if (c) {
            uselocale(previous);
            freelocale(c);
        }
    });
    const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    sceneRead.join();
    world.MakeCurrent();
    if (!sceneStarted) {
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return NoSceneToShow();
    }
    if (!video) {
        std::fprintf(stderr, "match3: no display (%s): running headless\n", SDL_GetError());
        return RunHeadless(world, o, start);
    }
    SdlAudio::StartAudio();  // without a device, SdlAudio says so once
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Without this, SDL backs a software window with a GPU texture (loading a GL driver).
    if (!o.gpu) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window =
        SDL_CreateWindow("match3", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
                         kWindowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "match3: cannot open a window (%s): running headless\n", SDL_GetError());
        SDL_Quit();
        return RunHeadless(world, o, start);
    }
    SDL_SetWindowMinimumSize(window, 180, 320);
    // The software renderer by default: the drawing is made for it (sprites rasterised at screen
    // size), it gives the same picture everywhere and, unlike a GPU driver emulated in software,
    // stays small and fast on machines without a graphics card. --gpu asks for the GPU renderer.
    SDL_Renderer* sdl = nullptr;
    bool vsync = false;
    if (o.gpu && o.screenshot.empty()) {
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        vsync = sdl != nullptr;
    }
    if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl) {
        std::fprintf(stderr, "match3: no renderer (%s)\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    preload.join();
    world.MakeCurrent();
    RasterCache::Use(rasterCache);
    int status = 0;
    {
        SdlRenderer renderer(sdl);
        SdlAudio audio;
        SdlInput input;
        SdlInput::FollowTextFocus();  // off until a text field takes focus
        EventSystem& events = EventSystem::Of(world);
        FramePacer pacer;
        SdlWindowMode windowMode(window);  // F11, with or without a window manager
        // Freed memory goes back to the system once a scene load's first frames are drawn
        // (pictures are made over a few frames), and every few seconds of drawing, as the
        // caches' pictures come and go.
        constexpr int kTrimAfterDraws = 30;
        constexpr int kTrimEveryDraws = 300;
        int drawsToTrim = -1, draws = 0;
        world.MakeCurrent();
        const uint64_t loaded = SceneManager::SubscribeSceneLoaded(
            nullptr, [&drawsToTrim, &renderer](const Scene&, LoadSceneMode) {
                renderer.SceneChanged();
                drawsToTrim = kTrimAfterDraws;
            });
        auto afterDraw = [&drawsToTrim, &draws] {
            const bool loadSettled = drawsToTrim >= 0 && drawsToTrim-- == 0;
            if (loadSettled || ++draws % kTrimEveryDraws == 0) ReturnFreeMemory();
        };
        bool quit = false;
        int frame = 0, presented = 0;
        double filledMs = 0, firstFrameMs = 0, frameMsTotal = 0;
        Clock::time_point last = Clock::now(), lastLook = last;
        while (!quit && !world.QuitRequested()) {
            if (pacer.Resting() && !(o.frames && frame >= *o.frames)) {
                rasterCache->Save();  // the first rest ends the start (later calls do nothing)
                // Nothing moves: sleep until an event, the world's next wake-up or the sound's
                // next top-up, then step the world through the time slept without drawing.
                const double worldWait = pacer.RestSeconds(world);
                const double wait = std::min(worldWait, audio.SecondsUntilTopUp());
                SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait * 1000)));
                const Clock::time_point now = Clock::now();
                const bool event =
                    SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
                const bool due = wait >= worldWait;
                world.MakeCurrent();
                pacer.CatchUp(world, std::chrono::duration<double>(now - last).count(), due && !event);
                SdlInput::FollowTextFocus();
                last = now;
                audio.Pump(world);
                if (event || world.SceneChangedLastStep()) {  // a new scene is shown awake
                    pacer.Wake();
                    continue;
                }
                // Look at the picture when the world had something due, and now and then anyway.
                if (due || now - lastLook > std::chrono::milliseconds(250)) {
                    lastLook = now;
                    const bool changed = renderer.Draw(world);
                    if (changed) SDL_RenderPresent(sdl);
                    afterDraw();
                    pacer.AfterRest(changed && !renderer.OnlyPacedChanged());
                }
                continue;
            }
            int ow = 0, oh = 0;
            SDL_GetRendererOutputSize(sdl, &ow, &oh);
            const SDL_Rect viewport = SdlRenderer::Letterbox(ow, oh);
            world.MakeCurrent();
            Screen::SetSize(viewport.w, viewport.h);
            bool hadInput = false;
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                hadInput = true;
                if (e.type == SDL_WINDOWEVENT) renderer.Invalidate();  // shown, exposed, resized
                switch (input.Handle(e, events, viewport, window)) {
                    case SdlInput::Outcome::Quit:
                        quit = true;
                        break;
                    case SdlInput::Outcome::ToggleFullscreen:
                        windowMode.Toggle();
                        break;
                    case SdlInput::Outcome::None:
                        break;
                }
            }
            const Clock::time_point now = Clock::now();
            const float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            const Clock::time_point frameStart = Clock::now();
            world.Step(frame == 0 ? kHeadlessFrameTime : dt);
            SdlInput::FollowTextFocus();
            ++frame;
            const bool lastFrame = o.frames && frame >= *o.frames;
            if (world.SceneChangedLastStep() && !lastFrame) {
                // A new scene is drawn from its next frame, which follows at once: its objects
                // have had their first activation then (the splash's graphics start clear).
                // Until the first picture the window shows the scene's background colour, as a
                // phone shows a launch screen.
                if (filledMs == 0 && presented == 0) {
                    renderer.FillBackground(world);
                    SDL_RenderPresent(sdl);
                    filledMs = MsSince(start);
                }
                audio.Pump(world);
                pacer.AfterFrame(world, true, hadInput);
                continue;
            }
            // Drawn and presented only when the picture changed (the first frame always).
            const bool changed = renderer.Draw(world) || frame == 1;
            if (lastFrame && !o.screenshot.empty() && !renderer.SavePng(o.screenshot)) status = 1;
            if (changed) SDL_RenderPresent(sdl);
            audio.Pump(world);
            afterDraw();
            frameMsTotal += MsSince(frameStart);
            if (changed && ++presented == 1) firstFrameMs = MsSince(start);
            if (lastFrame) break;
            // --frames counts frames at the full rate: a timed run never rests.
            // Sprites that ask for their own wake-ups (a pulsing hint) do not keep it awake.
            pacer.AfterFrame(world, (changed && !renderer.OnlyPacedChanged()) || o.frames.has_value(),
                             hadInput);
            // Without vertical sync, keep to 60 frames a second rather than spin.
            if (!vsync || !changed) {
                const double spent = MsSince(now);
                if (spent < 1000.0 / 60) SDL_Delay(static_cast<Uint32>(1000.0 / 60 - spent));
            }
        }
        world.MakeCurrent();
        rasterCache->Save();
        if (o.timing)
            std::fprintf(stderr,
                         "match3: window filled %.1f ms and first frame presented %.1f ms after start; %d "
                         "frames, %.2f ms a frame; peak memory %.1f MB\n",
                         filledMs, firstFrameMs, frame, frame ? frameMsTotal / frame : 0.0, PeakMegabytes());
        if (SDL_IsTextInputActive()) SDL_StopTextInput();
        world.MakeCurrent();
        SceneManager::Unsubscribe(loaded);
    }
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}

}  // namespace

int RunApp(const std::string& program, const std::vector<std::string>& args) {
    const Clock::time_point start = Clock::now();
    AppOptions options;
    FlagParser flags = MakeAppFlags(options);
    std::string error;
    if (!flags.Parse(args, error)) {
        std::fprintf(stderr, "match3: %s\n\n%s", error.c_str(), flags.Usage(program).c_str());
        return 2;
    }
    if (options.help) {
        std::printf("match3: a match-3 puzzle game.\n\n%s", flags.Usage(program).c_str());
        return 0;
    }
    if (const std::string problem = ToolFlagProblem(options); !problem.empty()) {
        std::fprintf(stderr, "match3: %s\n\n%s", problem.c_str(), flags.Usage(program).c_str());
        return 2;
    }
    if (IsToolMode(options)) return RunToolMode(options);

#if defined(__GLIBC__)
    // Large blocks (pictures, sound, scene files) get their own pages, given back when freed,
    // instead of the heap growing by the largest block ever freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    World world;
    RegisterMatch3Types(world.Types());
    if (options.seed) world.GetRandom().Seed(*options.seed);
    try {
        if (!options.dataDir.empty())
            Files::SetDataFolder(world, options.dataDir);
        else
            Files::UseUserDataFolder(world);
        Files::DataFolder(world);  // made now; its lock is taken and leftovers of earlier runs go
    } catch (const std::exception& e) {
        std::fprintf(stderr, "match3: %s\n", e.what());
        return 1;
    }
    Screen::SetSize(kWindowWidth, kWindowHeight);
    if (!options.headless) return RunWindow(world, options, start);  // starts the first scene
    if (!StartFirstScene(options)) return NoSceneToShow();
    return RunHeadless(world, options, start);
}

}  // namespace app
