#pragma once
// Sprite, Material and Font: the drawing assets. Sprites are made at start-up from their
// description in assets/sprites.json (or read from an image file); headless runs keep only their
// size unless pixels are asked for.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"

namespace engine {

class Sprite : public Asset {
  public:
    int width = 0;   // pixels
    int height = 0;  // pixels
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};
    /// RGBA8 pixels, row by row from the top; empty until rasterised.
    std::vector<uint32_t> pixels;
    /// Size in world units.
    Vec2 WorldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

/// How particles and sprites are drawn: a tint, an optional texture and a blend mode.
class Material : public Asset {
  public:
    Color color = Color::White();
    std::shared_ptr<Sprite> texture;
    bool additive = false;
};

class Font : public Asset {
  public:
    std::string file;  // path of the TrueType file
};

}  // namespace engine
