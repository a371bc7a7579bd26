#pragma once
// SpriteRenderer: draws a sprite at its object's world position, tinted, in sorting order.
// With a clip area set, only the part of the sprite inside that world rectangle is drawn.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Component {
  public:
    AssetRef<Sprite> sprite;
    Color color = Color::White();
    int sortingOrder = 0;
    /// Size in world units when no sprite is set (1 x 1 cell) or to stretch the sprite.
    Vec2 size{0, 0};
    /// World rectangle (lower-left and upper-right corners) the drawing is cut to; none while
    /// `clipMax` is not above and right of `clipMin` (the default).
    Vec2 clipMin{0, 0};
    Vec2 clipMax{0, 0};
    /// Set by a component that animates this sprite by itself and asks the world for a wake-up
    /// (World::WakeUpWithin) whenever it is to change next: changes to such sprites alone do not
    /// keep a window drawing at its full frame rate. Not a scene field.
    bool pacedByOwner = false;

    void Reflect(Reflector& r) override;
    bool Clipped() const { return clipMax.x > clipMin.x && clipMax.y > clipMin.y; }
    /// Cuts the drawing to the world rectangle from `min` to `max`.
    void ClipTo(Vec2 min, Vec2 max) {
        clipMin = min;
        clipMax = max;
    }
    /// The drawn size in world units.
    Vec2 DrawSize() const;
};

}  // namespace engine
