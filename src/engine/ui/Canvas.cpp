/*
 * Maps between screen pixels and canvas units, and works out which part of the screen a canvas
 * covers. The strips set by ReserveStrips feed ReservedPixels, which ScaleFactor and Area both
 * use, so scale and area agree; Size and the point conversions build on those two.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/ClassField.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

ClassField<Vec2> g_reservedStrips(Vec2{0, 0});  // bottom, top: reference units of height

// The reserved strips in screen pixels (none for an overlay), measured as the reference canvas
// on the whole screen measures them.
Vec2 ReservedPixels(bool overlay) {
    const Vec2 strips = g_reservedStrips.Get();
    if (overlay || (strips.x <= 0 && strips.y <= 0)) return {0, 0};
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const Vec2 ref = Canvas::kReferenceResolution;
    // Strips of 1200 and 400 on a 1080 x 1920 screen have scale 1 and sum to 1600; keep is 960,
    // cut is 0.6 and the result is 720 and 240, so their ratio stays.
    const float fullScale = std::min(w / ref.x, h / ref.y);
    const float bottom = std::max(strips.x, 0.0f) * fullScale, top = std::max(strips.y, 0.0f) * fullScale;
    const float keep = std::min(bottom + top, h * 0.5f);  // never more than half the screen
    const float cut = bottom + top > 0 ? keep / (bottom + top) : 0;
    return {bottom * cut, top * cut};
}

}  // namespace

void Canvas::ReserveStrips(float bottom, float top) {
    g_reservedStrips = Vec2{bottom, top};
}
float Canvas::ReservedBottom() {
    return g_reservedStrips.Get().x;
}
float Canvas::ReservedTop() {
    return g_reservedStrips.Get().y;
}

float Canvas::ScaleFactor() const {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    const Vec2 reserved = ReservedPixels(overlay);
    // With 192 pixels reserved on a 1080 x 1920 screen this is min(1, 1728 / 1920) = 0.9, and Area
    // becomes 1200 x 1920 units starting at y = 213.3.
    return std::min(w / referenceResolution.x, (h - reserved.x - reserved.y) / referenceResolution.y);
}

Vec2 Canvas::Size() const {
    const RectF area = Area();
    return {area.width, area.height};
}

RectF Canvas::Area() const {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    if (w <= 0 || h <= 0) return {0, 0, referenceResolution.x, referenceResolution.y};
    const float s = ScaleFactor();
    const Vec2 reserved = ReservedPixels(overlay);
    return {0, reserved.x / s, w / s, (h - reserved.x - reserved.y) / s};
}

Vec2 Canvas::ScreenToCanvasPoint(Vec2 screen) const {
    // Canvas points count from the screen's corner, as Area does, so the strips add no offset
    // here.
    return screen * (1.0f / ScaleFactor());
}

Vec2 Canvas::CanvasToScreenPoint(Vec2 canvas) const {
    return canvas * ScaleFactor();
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    // The walk goes on past the first canvas found, so the last one kept is the outermost.
    for (SceneObject* p = Object().Parent(); p; p = p->Parent())
        if (auto* c = p->GetComponent<Canvas>()) root = c;
    return root;
}

void Canvas::Reflect(Reflector& r) {
    r.Field("referenceResolution", referenceResolution);
    r.Field("sortingOrder", sortingOrder);
    r.Field("overlay", overlay);
}

}  // namespace engine
