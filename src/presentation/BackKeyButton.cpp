/*
 * Answers the back key by pressing the Button on the same object.
 */
#include "presentation/BackKeyButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

using namespace engine;

void BackKeyButton::OnCreate() {
    EventSystem::Of(GetWorld()).AddBackListener(this, [this] {
        // Looked up at each key press, so the button's state at that moment decides.
        Button* button = GetComponent<Button>();
        if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable()) return false;
        button->Press();
        return true;
    });
}
