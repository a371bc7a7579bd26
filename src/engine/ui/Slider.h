#pragma once
// Slider: a value between a minimum and a maximum, set by pressing or dragging along the bar.
// A change of value invokes onValueChanged with the new value. The fill rectangle (and the handle)
// follow the value.

#include "engine/reflect/Event.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Slider : public Component {
  public:
    using Requires = RequiredComponents<RectTransform>;

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    Event onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    void Reflect(Reflector& r) override;
    void OnCreate() override { UpdateVisuals(); }
    void OnPointerDown(const PointerEvent& e) override { SetFromPointer(e); }
    void OnDrag(const PointerEvent& e) override { SetFromPointer(e); }

    float Value() const { return value_; }
    /// Clamps to the range (and rounds for whole numbers); invokes onValueChanged on a change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// The value as a fraction of the range.
    float NormalizedValue() const;

  private:
    float Clamp(float v) const;
    void SetFromPointer(const PointerEvent& e);
    void UpdateVisuals();
    float value_ = 0;
};

}  // namespace engine
