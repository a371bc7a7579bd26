#pragma once
// ButtonSettings: keeps the released-level counter, a class-wide number that starts at 1, takes
// the stored "Level" when a ButtonSettings first activates, and only ever rises, through a scene
// control calling ButtonNextLevel on a button that releases `releasedLevel`.

#include "engine/core/ClassField.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class ButtonSettings : public engine::Component {
  public:
    /// The stored-settings key of the counter.
    static constexpr const char* kKey = "Level";
    /// The highest released level number (class-wide; 1 when the program starts).
    static inline engine::ClassField<int> releasedLevelStatic{1};

    /// The level number this component's button releases.
    int releasedLevel = 0;

    void Reflect(engine::Reflector& r) override;
    /// First activation: takes the stored counter when there is one.
    void OnStart() override;
    /// Raises the counter to releasedLevel and stores it; a lower number changes nothing.
    void ButtonNextLevel();
};
