/*
 * Computes an element's rectangle on demand and converts its pivot between canvas, screen and
 * world coordinates. CanvasRect and ParentRect call each other up the hierarchy and cache nothing,
 * so each query walks to the root and reflects the current fields. The setters work backwards from
 * the present layout and change only sizeDelta or anchoredPosition.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::OnAttach() {
    Object().rect_ = this;
}

void RectTransform::OnDestroy() {
    // Cleared only while it still points here, so another rectangle registered in the meantime is
    // kept.
    if (Object().rect_ == this) Object().rect_ = nullptr;
}

RectF RectTransform::ParentRect() const {
    // Ancestors without a rectangle are skipped, so plain grouping objects do not affect the
    // layout.
    for (SceneObject* p = Object().Parent(); p; p = p->Parent())
        if (RectTransform* r = p->Rect()) return r->CanvasRect();
    // With no rectangle above, the element is laid out against its own canvas's area, or else the
    // reference resolution.
    if (auto* canvas = Object().GetComponent<Canvas>()) return canvas->Area();
    const Vec2 ref = Canvas::kReferenceResolution;
    return {0, 0, ref.x, ref.y};
}

RectF RectTransform::CanvasRect() const {
    // A root canvas covers its area of the screen, whatever its own fields say.
    if (Object().GetComponent<Canvas>()) {
        // A canvas below another rectangle counts as nested and is laid out by its own fields like
        // any element.
        bool nested = false;
        for (SceneObject* p = Object().Parent(); p && !nested; p = p->Parent()) nested = p->Rect() != nullptr;
        if (!nested) return ParentRect();
    }
    const RectF parent = ParentRect();
    // The anchors are fractions of the parent, and sizeDelta is added to their span. In a parent
    // 1080 wide starting at 0, anchors 0 and 1 with sizeDelta -20 give a width of 1060; with pivot
    // 0.5 and no offset the pivot is at 540 and the left edge at 10.
    const float minX = parent.x + parent.width * anchorMin.x, maxX = parent.x + parent.width * anchorMax.x;
    const float minY = parent.y + parent.height * anchorMin.y, maxY = parent.y + parent.height * anchorMax.y;
    const float w = (maxX - minX) + sizeDelta.x;
    const float h = (maxY - minY) + sizeDelta.y;
    const float px = minX + (maxX - minX) * pivot.x + anchoredPosition.x;
    const float py = minY + (maxY - minY) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Vec2 RectTransform::Size() const {
    const RectF r = CanvasRect();
    return {r.width, r.height};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const RectF parent = ParentRect();
    if (axis == Axis::Horizontal) {
        // Solves CanvasRect's width for sizeDelta: a size of 500 in a parent 1080 wide with
        // anchors 0 and 1 needs 500 - 1080 = -580.
        sizeDelta.x = size - parent.width * (anchorMax.x - anchorMin.x);
    } else {
        sizeDelta.y = size - parent.height * (anchorMax.y - anchorMin.y);
    }
}

Vec2 RectTransform::CanvasPosition() const {
    const RectF r = CanvasRect();
    return {r.x + r.width * pivot.x, r.y + r.height * pivot.y};
}

void RectTransform::SetCanvasPosition(Vec2 p) {
    const Vec2 now = CanvasPosition();
    // The pivot moves one for one with anchoredPosition whatever the anchors, so adding the
    // difference is enough. A root canvas ignores its fields and stays put.
    anchoredPosition = anchoredPosition + (p - now);
}

Canvas* RectTransform::GetCanvas() const {
    return Object().GetComponentInParent<Canvas>();
}

Vec2 RectTransform::ScreenPosition() const {
    const Canvas* canvas = GetCanvas();
    const Vec2 p = CanvasPosition();
    // Without a canvas, canvas units are taken as screen pixels; the other conversions here do the
    // same.
    return canvas ? canvas->CanvasToScreenPoint(p) : p;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    const Canvas* canvas = GetCanvas();
    return CanvasRect().Contains(canvas ? canvas->ScreenToCanvasPoint(screen) : screen);
}

Vec3 RectTransform::WorldPosition() const {
    const Vec2 s = ScreenPosition();
    if (const Camera* cam = Camera::Main()) return cam->ScreenToWorldPoint(s);
    return {s.x, s.y, 0};
}

void RectTransform::SetWorldPosition(Vec3 world) {
    Vec2 screen{world.x, world.y};
    // Goes from world to screen to canvas, the reverse of WorldPosition. Without a main camera, x
    // and y are read as screen pixels and z is dropped.
    if (const Camera* cam = Camera::Main()) screen = cam->WorldToScreenPoint(world);
    const Canvas* canvas = GetCanvas();
    SetCanvasPosition(canvas ? canvas->ScreenToCanvasPoint(screen) : screen);
}

namespace RectTransformUtility {
bool ScreenPointToWorldPointInRectangle(const RectTransform&, Vec2 screen, const Camera* camera,
                                        Vec3& world) {
    if (!camera) camera = Camera::Main();
    // The output point is left unwritten here, so callers must check the result before using it.
    if (!camera) return false;
    world = camera->ScreenToWorldPoint(screen);
    return true;
}
}  // namespace RectTransformUtility

void RectTransform::Reflect(Reflector& r) {
    r.Field("anchorMin", anchorMin);
    r.Field("anchorMax", anchorMax);
    r.Field("pivot", pivot);
    r.Field("anchoredPosition", anchoredPosition);
    r.Field("sizeDelta", sizeDelta);
}

}  // namespace engine
