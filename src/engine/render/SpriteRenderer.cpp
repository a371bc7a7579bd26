#include "engine/render/SpriteRenderer.h"

#include "engine/core/SceneObject.h"

namespace engine {

Vec2 SpriteRenderer::DrawSize() const {
    Vec2 s = size;
    if (s.x <= 0 || s.y <= 0) s = sprite ? sprite->WorldSize() : Vec2{1, 1};
    const Vec3 scale = Object().WorldScale();
    return {s.x * scale.x, s.y * scale.y};
}

}  // namespace engine
