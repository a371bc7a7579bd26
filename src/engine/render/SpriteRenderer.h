#pragma once
// SpriteRenderer: draws a sprite at its object's world position, tinted, in sorting order.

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

    void Reflect(Reflector& r) override;
    /// The drawn size in world units.
    Vec2 DrawSize() const;
};

}  // namespace engine
