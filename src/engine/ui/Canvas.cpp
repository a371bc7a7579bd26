#include "engine/ui/Canvas.h"

#include "engine/render/Camera.h"

namespace engine {

float Canvas::UnitsPerPixel() const {
    const float h = static_cast<float>(Screen::Height());
    return h > 0 ? referenceResolution.y / h : 1.0f;
}

Vec2 Canvas::ScreenToCanvasPoint(Vec2 screen) const {
    return screen * UnitsPerPixel();
}

Vec2 Canvas::CanvasToScreenPoint(Vec2 canvas) const {
    return canvas * (1.0f / UnitsPerPixel());
}

}  // namespace engine
