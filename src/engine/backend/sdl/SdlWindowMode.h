#pragma once
// SdlWindowMode: full screen on and off for the game's window, right with or without a window
// manager. With one that handles full-screen requests, SDL asks it; without one (a bare X server,
// a kiosk) such a request is never answered and SDL would go on drawing for a screen-sized window
// that never grew, so the window is instead made borderless and moved and sized over the whole
// display by hand, and put back where it was when full screen ends.

#include <SDL.h>

namespace engine {

class SdlWindowMode {
  public:
    explicit SdlWindowMode(SDL_Window* window) : window_(window) {}

    bool Fullscreen() const { return fullscreen_; }
    /// Switches full screen on or off.
    void SetFullscreen(bool on);
    void Toggle() { SetFullscreen(!fullscreen_); }

    /// Whether a window manager that handles full-screen requests runs (on X11: one announced
    /// through _NET_SUPPORTING_WM_CHECK); other video systems are trusted to handle them.
    static bool WindowManagerHandlesFullscreen(SDL_Window* window);

  private:
    SDL_Window* window_;
    bool fullscreen_ = false;
    bool byHand_ = false;
    SDL_Rect windowed_{0, 0, 0, 0};
};

}  // namespace engine
