#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::OnAttach() {
    Object().rect_ = this;
}

void RectTransform::OnDestroy() {
    if (Object().rect_ == this) Object().rect_ = nullptr;
}

RectF RectTransform::ParentRect() const {
    if (auto* canvas = Object().GetComponent<Canvas>()) {
        const Vec2 ref = canvas->referenceResolution;
        return {0, 0, ref.x, ref.y};
    }
    for (SceneObject* p = Object().Parent(); p; p = p->Parent())
        if (RectTransform* r = p->Rect()) return r->CanvasRect();
    const Vec2 ref = Canvas::kReferenceResolution;
    return {0, 0, ref.x, ref.y};
}

RectF RectTransform::CanvasRect() const {
    if (Object().GetComponent<Canvas>()) return ParentRect();
    const RectF parent = ParentRect();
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
    anchoredPosition = anchoredPosition + (p - now);
}

Canvas* RectTransform::GetCanvas() const {
    return Object().GetComponentInParent<Canvas>();
}

}  // namespace engine
