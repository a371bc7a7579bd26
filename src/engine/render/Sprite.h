#pragma once
// Sprite, Material and Font: the drawing assets. Sprites are made from their descriptions in
// assets/sprites/*.json (see render/SpriteArt.h); headless runs keep only their size unless
// pixels are asked for.

#include <cstdint>
#include <functional>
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
    /// Pixels packed as 0xRRGGBBAA (straight alpha), row by row from the top; empty until
    /// rasterised (see Pixels()).
    std::vector<uint32_t> pixels;
    /// Makes `pixels` on first use (set by the loader; empty for sprites made in code).
    std::function<void(Sprite&)> rasterise;
    /// Rasterises the sprite's description at another size (0xRRGGBBAA, row by row from the top),
    /// so that drawing at screen size stays sharp and needs no scaling; empty when the sprite has
    /// only pixels.
    std::function<void(int width, int height, std::vector<uint32_t>& out)> rasteriseAt;
    /// Size in world units.
    Vec2 WorldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
    /// The pixels, rasterised now if they were not yet.
    const std::vector<uint32_t>& Pixels() {
        if (pixels.empty() && rasterise) {
            auto make = std::move(rasterise);
            rasterise = nullptr;
            make(*this);
        }
        return pixels;
    }
};

/// How particles and sprites are drawn: a tint, an optional texture and a blend mode.
class Material : public Asset {
  public:
    Color color = Color::White();
    std::shared_ptr<Sprite> texture;
    bool additive = false;
};

/// A TrueType font face; the text renderer opens `file` at the sizes it needs.
class Font : public Asset {
  public:
    std::string file;  // path of the TrueType file
    bool bold = false;
};

}  // namespace engine
