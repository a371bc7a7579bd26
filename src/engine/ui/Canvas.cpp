#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"

namespace engine {

float Canvas::ScaleFactor() const {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    return std::min(w / referenceResolution.x, h / referenceResolution.y);
}

Vec2 Canvas::Size() const {
    const float s = ScaleFactor();
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    if (w <= 0 || h <= 0) return referenceResolution;
    return {w / s, h / s};
}

Vec2 Canvas::ScreenToCanvasPoint(Vec2 screen) const {
    return screen * (1.0f / ScaleFactor());
}

Vec2 Canvas::CanvasToScreenPoint(Vec2 canvas) const {
    return canvas * ScaleFactor();
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (SceneObject* p = Object().Parent(); p; p = p->Parent())
        if (auto* c = p->GetComponent<Canvas>()) root = c;
    return root;
}

void Canvas::Reflect(Reflector& r) {
    r.Field("referenceResolution", referenceResolution);
    r.Field("sortingOrder", sortingOrder);
}

}  // namespace engine
