#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"

namespace engine {

void Button::OnCreate() {
    if (!targetGraphic) targetGraphic = Ref<Graphic>(Object().GetComponent<Graphic>());
}

void Button::OnPointerDown(const PointerEvent&) {
    pressed_ = interactable;
}

void Button::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
}

void Button::OnPointerClick(const PointerEvent&) {
    Press();
}

void Button::Press() {
    if (!interactable || !IsActiveAndEnabled()) return;
    onClick.Invoke();
}

void Button::OnUpdate() {
    Graphic* g = targetGraphic.Get();
    if (!g || g->Fading()) return;
    const Color want = !interactable ? disabledColor : pressed_ ? pressedColor : normalColor;
    g->SetTint({want.r, want.g, want.b, g->RenderOpacity()});  // keeps any fade's opacity
}

}  // namespace engine
