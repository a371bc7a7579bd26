#pragma once
// CanvasGroup: a group of user-interface elements (its object and descendants) that fade together
// (alpha multiplies every graphic's drawn opacity), can stop catching the pointer (blocksRaycasts
// off: presses go through to what lies below) and can make their controls non-interactable.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <cstdint>
#include <vector>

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

    /// The groups at and above one object, kept by a caller that asks every frame (a button) so
    /// that the walk up the hierarchy is made only after the hierarchy or its components change.
    /// The groups' fields and enabled flags are still read on every question.
    class Chain {
      public:
        /// The same answer as `AllowsInteraction(object)`.
        bool AllowsInteraction(const SceneObject& object);

      private:
        void Refresh(const SceneObject& object);
        uint64_t generation_ = 0;
        int groupsAlive_ = 0;
        // Each object's groups in component order, an object's run closed by a null entry.
        std::vector<CanvasGroup*> groups_;
    };
    /// Whether no enabled group at or above an object has blocksRaycasts off.
    static bool BlocksRaycasts(const SceneObject& object);
};

}  // namespace engine
