#pragma once
// Button: a pressable control. A press and release on it (while interactable) invokes onClick,
// whose scene calls and code callbacks run in order. Its target graphic is tinted while pressed.

#include "engine/reflect/Event.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Button : public Component {
  public:
    using Requires = RequiredComponents<RectTransform>;

    bool interactable = true;
    Event onClick;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};

    void Reflect(Reflector& r) override;
    void OnCreate() override;
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;
    void OnUpdate() override;

    /// Clicks the button as a press and release on it would (when interactable and active).
    void Press();
    bool Pressed() const { return pressed_; }
    /// Interactable, and not inside a canvas group that turns interaction off.
    bool IsInteractable() const;
    /// Turns pressing on or off (the same as setting `interactable`).
    void SetInteractable(bool value) { interactable = value; }

  private:
    bool pressed_ = false;
    mutable CanvasGroup::Chain groups_;  // asked every frame: the walk up is kept
};

}  // namespace engine
