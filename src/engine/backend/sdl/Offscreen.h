#pragma once
// Offscreen: a software renderer drawing into a memory surface, with no window and no video
// driver. Screenshot tests, the render benchmark and `match3 --headless --screenshot` use it; its
// pictures are the same on every machine.

#include <SDL.h>

#include <cstdint>

namespace engine {

class Offscreen {
  public:
    Offscreen(int width, int height);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    bool Ok() const { return renderer_ != nullptr; }
    SDL_Renderer* Renderer() const { return renderer_; }
    SDL_Surface* Surface() const { return surface_; }
    /// The pixel at (x, y) from the top-left, as 0xAARRGGBB.
    uint32_t Pixel(int x, int y) const;

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine
