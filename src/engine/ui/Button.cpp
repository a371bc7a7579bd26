/*
 * Tracks whether the button is held down, tints its graphic to match and turns clicks into onClick
 * calls. The pointer hooks only set pressed_ or call Press; OnUpdate reads pressed_ and the
 * interactable state anew, so a change of either shows at the next update.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Button::OnCreate() {
    if (!targetGraphic) targetGraphic = Ref<Graphic>(Object().GetComponent<Graphic>());
}

bool Button::IsInteractable() const {
    return interactable && groups_.AllowsInteraction(Object());
}

void Button::OnPointerDown(const PointerEvent&) {
    pressed_ = IsInteractable();
}

void Button::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
}

void Button::OnPointerClick(const PointerEvent&) {
    Press();
}

void Button::Press() {
    if (!IsInteractable() || !IsActiveAndEnabled()) return;
    onClick.Invoke();
}

void Button::OnUpdate() {
    Graphic* g = targetGraphic.Get();
    // A graphic that is fading keeps its tint until the first update after the fade.
    if (!g || g->Fading()) return;
    const Color want = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
    g->SetTint({want.r, want.g, want.b, g->RenderOpacity()});  // keeps any fade's opacity
}

void Button::Reflect(Reflector& r) {
    r.Field("interactable", interactable);
    r.Field("onClick", onClick);
    r.Field("targetGraphic", targetGraphic);
    r.Field("normalColor", normalColor);
    r.Field("pressedColor", pressedColor);
    r.Field("disabledColor", disabledColor);
    r.Method("Press", &Button::Press);
}

}  // namespace engine
