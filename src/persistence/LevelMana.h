#pragma once
// LevelMana: a hand-placed level button that unlocks by the released-level counter. On first
// activation a button whose level is released becomes pressable, hides its lock icon and shows
// its number; otherwise it keeps the look the scene gives it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class LevelMana : public engine::Component {
  public:
    /// This button's level number.
    int level = 0;
    /// The lock icon.
    engine::Ref<engine::Image> cadeado;
    /// The label with the level number.
    engine::Ref<engine::Text> texto;

    void Reflect(engine::Reflector& r) override;
    /// First activation: unlocks the button when the counter has reached its level.
    void OnStart() override;
    /// The button becomes pressable; the lock goes and the number shows.
    void LevelUnlocked();
    /// The button stops being pressable; the lock shows and the number goes.
    void LevelLocked();
    /// Remembers the level name chosen.
    void LevelSelect(std::string _level) { LevelString = std::move(_level); }

    const std::string& SelectedLevel() const { return LevelString; }

  private:
    void SetLocked(bool locked);
    std::string LevelString;
};
