/*
 * Keeps a value within a range and mirrors it in the horizontal anchors of the fill and handle.
 * Pointer input becomes a fraction of the bar's width and then a value for SetValue, which stores
 * it, moves the visuals and invokes the event, in that order.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Canvas.h"

namespace engine {

float Slider::Clamp(float v) const {
    // The ends may be given in reverse, but std::clamp needs them in order.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    v = Clamp(v);
    // Compared after clamping, so dragging on past an end raises no further events.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue == minValue) return 0;
    return (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetFromPointer(const PointerEvent& e) {
    if (!interactable) return;
    RectTransform* rect = Object().Rect();
    Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!rect || !canvas) return;
    const RectF r = rect->CanvasRect();
    const Vec2 p = canvas->ScreenToCanvasPoint(e.screenPosition);
    // On a bar at x 100 and 400 wide, a pointer at 200 gives 0.25; over a range of 0 to 10 that is
    // 2.5, or 3 with wholeNumbers.
    const float t = r.width > 0 ? std::clamp((p.x - r.x) / r.width, 0.0f, 1.0f) : 0.0f;
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::UpdateVisuals() {
    // The limits are public and can change without the value being clamped again, so the fraction
    // may fall outside 0..1.
    const float t = std::clamp(NormalizedValue(), 0.0f, 1.0f);
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin = {0, fill->anchorMin.y};
        fill->anchorMax = {t, fill->anchorMax.y};
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin = {t, handle->anchorMin.y};
        handle->anchorMax = {t, handle->anchorMax.y};
    }
}

void Slider::Reflect(Reflector& r) {
    r.Field("minValue", minValue);
    r.Field("maxValue", maxValue);
    r.Field("wholeNumbers", wholeNumbers);
    r.Field("interactable", interactable);
    r.Field("value", value_);
    r.Field("onValueChanged", onValueChanged);
    r.Field("fillRect", fillRect);
    r.Field("handleRect", handleRect);
}

}  // namespace engine
