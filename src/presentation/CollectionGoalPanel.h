#pragma once
// CollectionGoalPanel: one panel of a row of collection goals: the picture of the piece to collect
// and the number still to collect.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class CollectionGoal;

class CollectionGoalPanel : public engine::Component {
  public:
    engine::Ref<CollectionGoal> collectionGoal;
    engine::Ref<engine::Text> numberLeftText;
    engine::Ref<engine::Image> prefabImage;

    void Reflect(engine::Reflector& r) override;
    /// First activation: SetupPanel().
    void OnStart() override;

    /// Shows the goal's piece picture (when its template has a sprite renderer) and number.
    void SetupPanel();
    /// Shows the number still to collect.
    void UpdatePanel();
};
