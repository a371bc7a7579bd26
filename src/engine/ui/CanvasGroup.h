#pragma once
// CanvasGroup: a group of user-interface elements (its object and descendants) that can be faded
// together and stop catching the pointer.

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace engine {

class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    void Reflect(Reflector& r) override {
        r.Field("alpha", alpha);
        r.Field("interactable", interactable);
        r.Field("blocksRaycasts", blocksRaycasts);
    }
};

}  // namespace engine
