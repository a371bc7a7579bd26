// The game as a web page: the same world, scenes and SDL front end as the desktop app, driven by
// the browser's animation callback. The page (src/app/web/page) has loaded the data folder from
// the browser's storage into /data before this runs, and stores it again after each write.

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "board/Board.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/Match3Types.h"
#include "persistence/JsonSaver.h"
#include "tools/BoardWatch.h"
#include "tools/MoveFinder.h"
#include "tools/StateDump.h"

using namespace engine;

namespace {

constexpr float kFirstFrameTime = 1.0f / 60.0f;
constexpr int kSoundFrames = 2048;  // mixed a callback, about 46 ms at 44.1 kHz

// The most canvas pixels drawn per CSS pixel: the device's pixel ratio up to this. At 3 the
// software picture and its copy to the canvas on each present are 9 times those at 1, and
// Level7's cascades drop to 6-8 frames a second (docs/performance.md).
constexpr double kMaxPixelRatio = 2.0;

// Everything the frame callback needs; it lives for the whole page.
struct WebGame {
    World world;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<SdlAudio> audio;
    SdlInput input;
    FramePacer pacer;
    double lastMs = 0, lastLookMs = 0;
    int frame = 0;
    int presented = 0;                      // pictures presented
    std::string scene;                      // the active scene the page was last told of
    SDL_Rect viewport{};                    // the letterboxed game screen in canvas pixels
    float pixelRatio = 1;                   // canvas pixels per CSS pixel (horizontally)
    std::string probeText;                  // the last answer of m3_probe, kept for the page to read
    bool asleep = false;                    // resting with the frame loop paused, until `timer` or an event
    const InputField* textField = nullptr;  // the field the page last heard had the keyboard
    std::string fieldText;                  // and its text then
    long timer = 0;
};

// A screen point of the game (pixels from the bottom-left of the game screen) in CSS pixels of
// the page (from the top-left of the canvas), for the page's own input.
OrderedJson PagePoint(const WebGame& g, Vec2 screen) {
    OrderedJson p = OrderedJson::array();
    p.push_back((g.viewport.x + screen.x) / g.pixelRatio);
    p.push_back((g.viewport.y + g.viewport.h - screen.y) / g.pixelRatio);
    return p;
}

// The error lines logged so far, one a line, for the page's error message.
std::string ErrorLines(World& world) {
    std::string out;
    for (const LogLine& line : world.Logs().Lines())
        if (line.level == LogLevel::Error) out += line.text + "\n";
    return out;
}

void ShowPageError(const std::string& text) {
    EM_ASM(
        {
            if (Module["showError"]) Module["showError"](UTF8ToString($0));
        },
        text.c_str());
}

// Sizes the window (and so the canvas's pixels and the picture drawn into them) to the canvas's
// CSS size, which the page's style sheet gives it, times the device's pixel ratio (at most
// kMaxPixelRatio): up to that ratio the browser shows each picture pixel as one screen pixel, so
// text and pieces are sharp. SDL scales its mouse and touch events to window pixels by it.
void FitCanvas(WebGame& g) {
    double cssW = 0, cssH = 0;
    if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS || cssW < 1 ||
        cssH < 1)
        return;
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
    const int w = static_cast<int>(std::lround(cssW * ratio)),
              h = static_cast<int>(std::lround(cssH * ratio));
    int ww = 0, wh = 0;
    SDL_GetWindowSize(g.window, &ww, &wh);
    if (w != ww || h != wh) SDL_SetWindowSize(g.window, w, h);  // queues SDL's size-changed event
    g.pixelRatio = static_cast<float>(w / cssW);
}

// Called by the browser when the page's size or pixel ratio changes (a phone turned, a window
// resized or zoomed).
EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* arg) {
    FitCanvas(*static_cast<WebGame*>(arg));
    return EM_FALSE;
}

// Makes the game's world current and sizes its screen to the canvas (the letterboxed 9:16 game
// screen in canvas pixels).
void Prepare(WebGame& g) {
    FitCanvas(g);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(g.sdl, &ow, &oh);
    g.viewport = SdlRenderer::Letterbox(ow, oh);
    g.world.MakeCurrent();
    Screen::SetSize(g.viewport.w, g.viewport.h);
}

bool EventWaiting() {
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

// Whether the browser is playing the sound (it is held until the first tap).
bool SoundPlaying() {
    return EM_ASM_INT({
        const sound = Module["SDL2"] && Module["SDL2"].audioContext;
        return sound && sound.state == "running" ? 1 : 0;
    });
}

// Seconds from `now` (ms) until the resting world must step again: its next wake-up or, while
// the sound plays, the sound's next top-up, whichever comes first.
double SecondsToWake(WebGame& g, double now) {
    const double rested = (now - g.lastMs) / 1000.0;
    double wait = g.pacer.RestSeconds(g.world);
    if (g.audio && SoundPlaying()) wait = std::min(wait, g.audio->SecondsUntilTopUp());
    return wait - rested;
}

// SDL's text input follows the focused input field, and so does the page's hidden text input
// (which raises a phone's on-screen keyboard): the page hears when a field takes or leaves the
// keyboard and whenever its text changes, with the field's limit and whether its whole text is
// selected.
void FollowTextFocus(WebGame& g) {
    SdlInput::FollowTextFocus();
    const InputField* field = FocusedInputField();
    if (field == g.textField && (!field || field->GetText() == g.fieldText)) return;
    g.textField = field;
    g.fieldText = field ? field->GetText() : "";
    EM_ASM(
        {
            if (Module["onTextFocus"]) Module["onTextFocus"]($0 != 0, UTF8ToString($1), $2, $3 != 0);
        },
        field != nullptr, g.fieldText.c_str(), field ? field->characterLimit : 0,
        field && field->AllSelected());
}

void PushKey(SDL_Keycode key, SDL_Scancode scancode) {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = scancode;
        SDL_PushEvent(&e);
    }
}

// One look while resting, when the wake-up is (nearly) due: steps the world through the time
// rested, tops up the sound and, when the world had something due (or now and then anyway),
// looks whether the picture changed.
void RestStep(WebGame& g, double now) {
    constexpr double kEarly = 0.002;  // a timer may fire a little before the wake-up it was set for
    const double rested = (now - g.lastMs) / 1000.0;
    const bool due = rested + kEarly >= g.pacer.RestSeconds(g.world);
    g.pacer.CatchUp(g.world, rested, due);
    FollowTextFocus(g);
    g.lastMs = now;
    if (g.audio) g.audio->Pump(g.world);
    if (g.world.SceneChangedLastStep()) {
        g.pacer.Wake();  // a new scene is drawn awake, from its next frame
        return;
    }
    if (due || now - g.lastLookMs > 250) {
        g.lastLookMs = now;
        const bool changed = g.renderer->Draw(g.world);
        if (changed) SDL_RenderPresent(g.sdl);
        g.pacer.AfterRest(changed && !g.renderer->OnlyPacedChanged());
    }
}

void WakeUpTimer(void* arg);

// While resting the browser's frame loop is paused, so the page costs nothing between the
// world's wake-ups: a timer brings the next rest step, and any event (SDL queues them from the
// browser's input handlers) resumes the frame loop at once.
void Sleep(WebGame& g, double now) {
    if (!g.asleep) emscripten_pause_main_loop();
    g.asleep = true;
    g.timer = emscripten_set_timeout(WakeUpTimer, std::max(0.0, SecondsToWake(g, now)) * 1000.0, &g);
}

void Wake(WebGame& g) {
    if (!g.asleep) return;
    g.asleep = false;
    emscripten_clear_timeout(g.timer);
    emscripten_resume_main_loop();
}

void WakeUpTimer(void* arg) {
    WebGame& g = *static_cast<WebGame*>(arg);
    if (!g.asleep) return;
    g.asleep = false;  // this timer has fired; Sleep sets the next one
    Prepare(g);
    const double now = emscripten_performance_now();
    RestStep(g, now);
    if (g.pacer.Resting() && !EventWaiting()) {
        g.asleep = true;  // the frame loop is still paused
        g.timer = emscripten_set_timeout(WakeUpTimer, std::max(0.0, SecondsToWake(g, now)) * 1000.0, &g);
    } else {
        emscripten_resume_main_loop();
    }
}

// Called by SDL as each event is queued, from the browser's event handlers.
int WakeOnEvent(void* arg, SDL_Event*) {
    Wake(*static_cast<WebGame*>(arg));
    return 0;
}

// Opens the sound, on the frame after the first picture: the browser takes most of a tenth of a second
// to set up its sound output, which the first frame need not wait for (sound waits for the first
// tap anyway: as phones' browsers make it wait, the page holds it so in every browser). The page
// makes the browser's audio context (SDL plays through one the page already has), asking for
// the browser's longer output buffers, which cost it about half the work of its shortest. The
// game mixes in SDL's callback, which the browser calls on the page's thread between frames,
// kSoundFrames at a time: nothing is queued ahead of the output, which pays for most of the
// longer buffers' delay, the browser calls the page half as often as with 1024 frames, and the
// resting page wakes for no top-ups.
void OpenSound(WebGame& g) {
    EM_ASM({
        if (Module["openSound"]) Module["openSound"]();
    });
    g.audio = std::make_unique<SdlAudio>(g.world, kSoundFrames);
}

// The page's frame: the browser calls it on every animation frame while the game is awake. While
// the picture changes, input arrives or something animates, it steps the world, draws what
// changed and presents it. Once nothing has moved for a few frames (the engine's FramePacer
// decides) it rests: the frame loop pauses until an event or the world's next wake-up (or the
// sound's next top-up), which steps the world through the time rested and looks once whether the
// picture changed.
void Frame(void* arg) {
    WebGame& g = *static_cast<WebGame*>(arg);
    World& world = g.world;
    Prepare(g);
    const double now = emscripten_performance_now();
    const bool event = EventWaiting();
    if (g.pacer.Resting() && !event) {
        if (SecondsToWake(g, now) <= 0.5 / 60.0) RestStep(g, now);  // due by the next frame
        if (g.pacer.Resting()) Sleep(g, now);
        return;
    }
    if (event) g.pacer.Wake();
    if (!g.audio && g.presented > 0) OpenSound(g);
    EventSystem& events = EventSystem::Of(world);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT) g.renderer->Invalidate();  // resized, shown again
        g.input.Handle(e, events, g.viewport, g.window);
    }
    const float dt = g.frame == 0 ? kFirstFrameTime : static_cast<float>((now - g.lastMs) / 1000.0);
    g.lastMs = now;
    world.Step(dt);
    FollowTextFocus(g);
    ++g.frame;
    if (world.SceneChangedLastStep()) {
        // A new scene is drawn from its next frame, after its objects' first activation.
        if (g.audio) g.audio->Pump(world);
        g.pacer.AfterFrame(world, true, event);
        return;
    }
    const bool changed = g.renderer->Draw(world) || g.presented == 0;
    if (changed) SDL_RenderPresent(g.sdl);
    if (g.audio) g.audio->Pump(world);
    g.pacer.AfterFrame(world, changed && !g.renderer->OnlyPacedChanged(), event);
    if (changed && ++g.presented == 1)
        EM_ASM({
            if (Module["onFirstFrame"]) Module["onFirstFrame"]();
        });
    if (const std::string scene = SceneManager::ActiveSceneName(); scene != g.scene) {
        g.scene = scene;
        EM_ASM(
            {
                if (Module["onSceneShown"]) Module["onSceneShown"](UTF8ToString($0));
            },
            scene.c_str());
    }
}

}  // namespace

// What the page (and its tests) can ask the running game, as JSON text: the active scene, the
// game's numbers and the board (as the scenario runner's dumps write them), where on the page the
// named user-interface elements are, and the swap a quick player would make there. Only reads.
extern "C" EMSCRIPTEN_KEEPALIVE const char* m3_probe(void* game, const char* names) {
    WebGame& g = *static_cast<WebGame*>(game);
    World& world = g.world;
    world.MakeCurrent();
    StateDump dump(world);
    OrderedJson out;
    out["scene"] = SceneManager::ActiveSceneName();
    out["frame"] = g.frame;
    out["game"] = dump.Game();
    out["board"] = dump.BoardState();
    out["prefs"] = dump.Prefs();
    out["save"] = dump.Save();
    // The sound: the sources being mixed and the seconds of sound mixed ahead of the output.
    OrderedJson sound;
    sound["voices"] = g.audio ? g.audio->GetMixer().VoiceCount() : 0;
    sound["queuedMs"] = g.audio ? g.audio->QueuedSeconds() * 1000.0 : 0.0;
    out["sound"] = sound;
    OrderedJson elements = OrderedJson::object();
    std::string list = names ? names : "";
    for (size_t start = 0; start < list.size();) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        const std::string name = list.substr(start, end - start);
        start = end + 1;
        SceneObject* o = world.FindObject(name);
        if (!o || !o->ActiveInHierarchy()) continue;
        std::optional<Vec2> centre;
        if (RectTransform* rect = o->Rect(); rect && rect->GetCanvas()) {
            const RectF r = rect->CanvasRect();
            centre = rect->GetCanvas()->CanvasToScreenPoint({r.x + r.width / 2, r.y + r.height / 2});
        } else {
            centre = EventSystem::ScreenCenterOf(*o);
        }
        if (centre) elements[name] = PagePoint(g, *centre);
    }
    out["elements"] = elements;
    if (Board* board = world.FindObjectOfType<Board>(); board && BoardWatch::HasPieces(*board)) {
        if (std::optional<Move> m = MoveFinder::Best(BoardView::Of(*board))) {
            OrderedJson swap;
            swap["from"] =
                PagePoint(g, EventSystem::WorldToScreen(BoardWatch::CellPoint(*board, m->x1, m->y1)));
            swap["to"] =
                PagePoint(g, EventSystem::WorldToScreen(BoardWatch::CellPoint(*board, m->x2, m->y2)));
            out["swap"] = swap;
        }
    }
    g.probeText = out.dump();
    return g.probeText.c_str();
}

// Whether an input field that takes presses is at a page point (CSS pixels from the canvas's
// top-left): the page asks while the browser still counts a tap as the player's, since phones
// raise their keyboard only for a text input focused then.
extern "C" EMSCRIPTEN_KEEPALIVE int m3_text_field_at(void* game, float x, float y) {
    WebGame& g = *static_cast<WebGame*>(game);
    g.world.MakeCurrent();
    const Vec2 screen{x * g.pixelRatio - static_cast<float>(g.viewport.x),
                      static_cast<float>(g.viewport.y + g.viewport.h) - y * g.pixelRatio};
    Graphic* hit = EventSystem::Of(g.world).RaycastUI(screen);
    const InputField* field = hit ? hit->Object().GetComponentInParent<InputField>() : nullptr;
    return field && field->interactable ? 1 : 0;
}

// Typing from the page's hidden text input (a phone's on-screen keyboard): `backspaces` presses
// of Backspace, then `text`, then Enter when `enter` is set, queued as SDL's own key and text
// events so they reach the focused field the way a hardware keyboard's do.
extern "C" EMSCRIPTEN_KEEPALIVE void m3_keyboard(void*, int backspaces, const char* text, int enter) {
    for (int i = 0; i < backspaces; ++i) PushKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
    // In pieces of whole UTF-8 characters that fit SDL's text event.
    std::string_view rest = text ? text : "";
    constexpr size_t kMax = sizeof(SDL_TextInputEvent::text) - 1;
    while (!rest.empty()) {
        size_t n = std::min(rest.size(), kMax);
        while (n < rest.size() && n > 0 && (static_cast<unsigned char>(rest[n]) & 0xC0) == 0x80) --n;
        if (n == 0) break;  // not UTF-8
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        rest.copy(e.text.text, n);
        SDL_PushEvent(&e);
        rest.remove_prefix(n);
    }
    if (enter) PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
}

// The save file the game writes for this record, written through the save code into a world of
// its own (a fresh temporary data folder), so the page's own data is untouched.
extern "C" EMSCRIPTEN_KEEPALIVE const char* m3_save_text(void* game, const char* name, float master,
                                                         float sfx, float music) {
    WebGame& g = *static_cast<WebGame*>(game);
    {
        World scratch;
        scratch.MakeCurrent();
        LevelManagement::Data::SaveData data;
        data.playerName = name ? name : "";
        data.masterVolume = master;
        data.sfxVolume = sfx;
        data.musicVolume = music;
        LevelManagement::Data::JsonSaver().Save(data);
        g.probeText = Files::ReadText(LevelManagement::Data::JsonSaver::GetSaveFilename());
    }
    g.world.MakeCurrent();
    return g.probeText.c_str();
}

int main(int argc, char** argv) {
    auto* game = new WebGame();  // lives as long as the page
    World& world = game->world;
    RegisterMatch3Types(world.Types());
    // "?seed=N" and "?scene=NAME" in the page's address (passed on as --seed N, --scene NAME)
    // seed the game's random numbers and start at a scene other than the build list's first,
    // as the desktop app's flags do.
    std::string firstScene;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--seed")
            world.GetRandom().Seed(static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10)));
        if (flag == "--scene") firstScene = argv[i + 1];
    }
    Files::SetDataFolder(world, "/data");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        ShowPageError(std::string("The game cannot draw in this browser: ") + SDL_GetError());
        return 1;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) { /* SdlAudio reports it once and stays silent */
    }
    // The canvas's CSS size comes from the page's style sheet (the whole viewport); the window
    // is sized by FitCanvas to it in device pixels, here and on each change of the page's size.
    // Neither resizable nor high-density to SDL: SDL would size a resizable window to the CSS
    // size on every change, and its software picture is the window's size, which a high-density
    // window has in CSS pixels (the picture would fill the canvas's top-left part only).
    game->window = SDL_CreateWindow("match3", 0, 0, 540, 960, 0);
    if (game->window) game->sdl = SDL_CreateRenderer(game->window, -1, SDL_RENDERER_SOFTWARE);
    if (!game->sdl) {
        ShowPageError(std::string("The game cannot draw in this browser: ") + SDL_GetError());
        return 1;
    }
    game->renderer = std::make_unique<SdlRenderer>(game->sdl);
    FitCanvas(*game);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, game, 0, OnResize);
    SdlInput::FollowTextFocus();  // off until a text field takes focus

    Prepare(*game);
    const bool loading = firstScene.empty() ? SceneManager::SceneCount() > 0 && SceneManager::LoadScene(0)
                                            : SceneManager::LoadScene(firstScene);
    if (!loading) {
        ShowPageError("The game's data could not be read:\n" + ErrorLines(world));
        return 1;
    }
    EM_ASM({ Module["game"] = $0; }, game);
    SDL_AddEventWatch(WakeOnEvent, game);
    emscripten_set_main_loop_arg(Frame, game, 0, 1);
    return 0;
}
