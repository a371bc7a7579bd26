#pragma once
// LoadProgressBar: the bar shown while a scene loads in the background. It eases its slider a fixed
// fraction of the way to the reported progress (plus a padding) every frame; the loader waits until
// the bar's value reaches 0.9.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"

namespace LevelManagement {

class LoadProgressBar : public engine::Component {
  public:
    /// Added to the reported progress to give the bar's target.
    static constexpr float paddingValue = 0.15f;

    /// On first activation: takes the first active slider on this object or below when none is
    /// set, then starts at 0.
    void OnStart() override;
    /// Every frame: moves the slider 0.3 of the way to its target (unless within 0.01 of it).
    void OnUpdate() override;
    void Reflect(engine::Reflector& r) override;

    /// The background load's progress (0 to 1): the bar's target becomes progress + 0.15.
    void UpdateProgress(float progressValue);
    /// Starts the bar's value at 0.
    void InitSlider();
    /// Whether the bar has a slider that can reach `value` (set, or found on this object or
    /// below); a bar that cannot would never let a load finish.
    bool CanReach(float value) const;

    /// The bar's value as last drawn; the loader reads it.
    float sliderValue = 0;

  private:
    static constexpr float _lerpSpeed = 0.3f;

    engine::Ref<engine::Slider> _slider;
    float _targetProgressValue = 0;
};

}  // namespace LevelManagement
