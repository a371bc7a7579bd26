#pragma once
// SdlInput: turns SDL events into the world's input. Mouse and touch drive the one pointer (touch
// events that SDL also reports as mouse events are taken once); window pixels are mapped into the
// letterboxed game screen (pixels from its bottom-left corner, outside it too, so a drag that
// leaves the screen still releases). Keys and typed text go to the event system; F11 and window
// events are the app's. The platform's text input (typing through its input method) is on only
// while an input field has the keyboard.

#include <SDL.h>

namespace engine {

class EventSystem;

class SdlInput {
  public:
    /// What one event meant for the app.
    enum class Outcome { None, Quit, ToggleFullscreen };

    /// Handles one event; `viewport` is the game's rectangle in output pixels and `window` the
    /// window, to convert window coordinates to output pixels (high-density displays).
    Outcome Handle(const SDL_Event& e, EventSystem& events, const SDL_Rect& viewport, SDL_Window* window);
    /// Starts SDL's text input when an input field of the current world has the keyboard and stops
    /// it when none has (SDL starts it with the video, so the first call stops it). Called once a
    /// frame, after the world's step.
    static void FollowTextFocus();

  private:
    bool mouseHeld_ = false;
    bool fingerHeld_ = false;
    SDL_FingerID finger_ = 0;
};

}  // namespace engine
