/*
 * Computes a sprite's drawn world size and passes its scene fields to a Reflector by name.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

namespace engine {

Vec2 SpriteRenderer::DrawSize() const {
    Vec2 s = size;
    // Both sides must be positive to count: {3, 0} falls back to the sprite's own size, or 1 x 1.
    if (s.x <= 0 || s.y <= 0) s = sprite ? sprite->WorldSize() : Vec2{1, 1};
    const Vec3 scale = Object().WorldScale();
    return {s.x * scale.x, s.y * scale.y};
}

void SpriteRenderer::Reflect(Reflector& r) {
    r.Field("sprite", sprite);
    r.Field("color", color);
    r.Field("sortingOrder", sortingOrder);
    r.Field("size", size);
    r.Field("clipMin", clipMin);
    r.Field("clipMax", clipMax);
}

}  // namespace engine
