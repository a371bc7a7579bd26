/*
 * Turns one SDL event at a time into calls on the event system, in pixels of the letterboxed game
 * screen with y growing upwards. Mouse positions pass through WindowToOutput and then ToScreen;
 * finger positions, which SDL gives as fractions, are multiplied by the output size before the
 * same last step. The two held flags let mouse and finger share one pointer: whichever pressed
 * first owns presses and releases until it lets go. Quitting and F11 are handed back to the caller
 * as outcomes instead.
 */
#include "engine/backend/sdl/SdlInput.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"

namespace engine {

namespace {

// Flips y, as SDL counts rows downwards: with vp = {100, 0, 540, 960} the output point (370, 960)
// becomes (270, 0), the middle of the bottom edge. Nothing is clamped, so points outside the
// viewport stay usable for a drag.
Vec2 ToScreen(float outputX, float outputY, const SDL_Rect& vp) {
    return {outputX - static_cast<float>(vp.x), static_cast<float>(vp.y + vp.h) - outputY};
}

// Window coordinates to output pixels (they differ on high-density displays).
void WindowToOutput(SDL_Window* window, float& x, float& y) {
    if (!window) return;
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_Renderer* r = SDL_GetRenderer(window);
    if (r) SDL_GetRendererOutputSize(r, &ow, &oh);
    // All four sizes must be known before dividing; without a renderer the point stays in window
    // units. A window 800 wide with an output 1600 wide doubles x.
    if (ww > 0 && wh > 0 && ow > 0 && oh > 0) {
        x *= static_cast<float>(ow) / ww;
        y *= static_cast<float>(oh) / wh;
    }
}

Key KeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        // Android's back button arrives as this key, so it acts like Escape.
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_w:
            return Key::W;
        case SDLK_a:
            return Key::A;
        case SDLK_s:
            return Key::S;
        case SDLK_d:
            return Key::D;
        default:
            return Key::Unknown;
    }
}

}  // namespace

SdlInput::Outcome SdlInput::Handle(const SDL_Event& e, EventSystem& events, const SDL_Rect& vp,
                                   SDL_Window* window) {
    switch (e.type) {
        case SDL_QUIT:
            return Outcome::Quit;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            if (e.type == SDL_MOUSEMOTION ? e.motion.which == SDL_TOUCH_MOUSEID
                                          : e.button.which == SDL_TOUCH_MOUSEID)
                return Outcome::None;  // the finger events carry it
            float x = static_cast<float>(e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x);
            float y = static_cast<float>(e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y);
            WindowToOutput(window, x, y);
            const Vec2 p = ToScreen(x, y, vp);
            if (e.type == SDL_MOUSEMOTION) {
                events.PointerMove(p);
            } else if (e.button.button == SDL_BUTTON_LEFT) {
                // A press is passed on only while no finger holds the pointer, and a release only
                // when its press was, so the event system never gets a mouse release without a
                // press.
                if (e.type == SDL_MOUSEBUTTONDOWN && !fingerHeld_) {
                    mouseHeld_ = true;
                    SDL_CaptureMouse(SDL_TRUE);  // keep getting the release outside the window
                    events.PointerDown(p);
                } else if (e.type == SDL_MOUSEBUTTONUP && mouseHeld_) {
                    mouseHeld_ = false;
                    SDL_CaptureMouse(SDL_FALSE);
                    events.PointerUp(p);
                }
            }
            return Outcome::None;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            int ow = 0, oh = 0;
            if (window && SDL_GetRenderer(window))
                SDL_GetRendererOutputSize(SDL_GetRenderer(window), &ow, &oh);
            // An x of 0.5 on an output 1080 wide gives 540, already in output pixels, so
            // WindowToOutput is not needed here.
            const Vec2 p = ToScreen(e.tfinger.x * ow, e.tfinger.y * oh, vp);
            // The first finger becomes the pointer. Others are ignored until it lifts, because the
            // branch below compares the finger's id.
            if (e.type == SDL_FINGERDOWN && !fingerHeld_ && !mouseHeld_) {
                fingerHeld_ = true;
                finger_ = e.tfinger.fingerId;
                events.PointerDown(p);
            } else if (fingerHeld_ && e.tfinger.fingerId == finger_) {
                if (e.type == SDL_FINGERMOTION) events.PointerMove(p);
                if (e.type == SDL_FINGERUP) {
                    fingerHeld_ = false;
                    events.PointerUp(p);
                }
            }
            return Outcome::None;
        }
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11) return e.key.repeat ? Outcome::None : Outcome::ToggleFullscreen;
            if (Key k = KeyOf(e.key.keysym.sym); k != Key::Unknown) {
                // Repeats are dropped except for Backspace, so holding that key keeps sending
                // presses while the others count once.
                if (e.key.repeat && k != Key::Backspace) return Outcome::None;
                events.KeyDown(k);
            }
            return Outcome::None;
        case SDL_KEYUP:
            if (Key k = KeyOf(e.key.keysym.sym); k != Key::Unknown) events.KeyUp(k);
            return Outcome::None;
        case SDL_TEXTINPUT:
            events.TextInput(e.text.text);
            return Outcome::None;
        default:
            return Outcome::None;
    }
}

void SdlInput::FollowTextFocus() {
    const bool wanted = FocusedInputField() != nullptr;
    // SDL is called only when the wanted state differs from the current one.
    if (wanted == (SDL_IsTextInputActive() == SDL_TRUE)) return;
    if (wanted)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

}  // namespace engine
