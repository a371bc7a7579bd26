#pragma once
// CanvasGroup: a group of user-interface elements (its object and descendants) that fade together
// (alpha multiplies every graphic's drawn opacity), can stop catching the pointer (blocksRaycasts
// off: presses go through to what lies below) and can make their controls non-interactable.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    void Reflect(Reflector& r) override;
    void OnCreate() override;
    void OnDestroy() override;

    /// The product of the alphas of the enabled groups at and above an object (one group an object).
    static float AlphaOf(const SceneObject& object);
    /// Whether no enabled group at or above an object has interactable off.
    static bool AllowsInteraction(const SceneObject& object);
    /// Whether no enabled group at or above an object has blocksRaycasts off.
    static bool BlocksRaycasts(const SceneObject& object);
};

}  // namespace engine
