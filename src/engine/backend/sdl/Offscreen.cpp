/*
 * Pairs a 32-bit ARGB memory surface with a software renderer that draws into it, and reads single
 * pixels back. If either cannot be created, the error is logged and the renderer stays null.
 */
#include "engine/backend/sdl/Offscreen.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

Offscreen::Offscreen(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) Log::Error(std::string("Offscreen: no software renderer: ") + SDL_GetError());
}

Offscreen::~Offscreen() {
    // The renderer goes first because it draws into the surface.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

uint32_t Offscreen::Pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    // The pitch is in bytes and may exceed the width of the pixels, so rows are stepped in bytes.
    const auto* row =
        static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x];
}

}  // namespace engine
