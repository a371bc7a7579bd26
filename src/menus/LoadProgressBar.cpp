/*
 * Keeps the reported progress, held as a target, apart from the drawn value, which follows it
 * frame by frame, so what the loader reads lags behind the real load.
 */
#include "menus/LoadProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

namespace LevelManagement {

void LoadProgressBar::OnStart() {
    if (!_slider) _slider = engine::Ref<engine::Slider>(Object().GetComponentInChildren<engine::Slider>());
    sliderValue = 0;
}

void LoadProgressBar::OnUpdate() {
    engine::Slider* slider = _slider.Get();
    if (!slider) return;
    const float value = slider->Value();
    if (std::fabs(value - _targetProgressValue) > 0.01f) {
        // Reported progress 0.9 gives a target of 1.05; from 0 the value goes to 0.315, then
        // 0.5355. The step is per frame, so a higher frame rate fills the bar sooner.
        slider->SetValue(value + (_targetProgressValue - value) * _lerpSpeed);
        sliderValue = slider->Value();
    }
}

void LoadProgressBar::Reflect(engine::Reflector& r) {
    r.Field("_slider", _slider);
    r.Field("sliderValue", sliderValue);
    r.Method("InitSlider", &LoadProgressBar::InitSlider);
}

void LoadProgressBar::UpdateProgress(float progressValue) {
    if (_slider) _targetProgressValue = progressValue + paddingValue;
}

void LoadProgressBar::InitSlider() {
    sliderValue = 0;
}

bool LoadProgressBar::CanReach(float value) const {
    const engine::Slider* slider =
        _slider ? _slider.Get() : Object().GetComponentInChildren<engine::Slider>();
    // The larger end counts, so a slider running from 1 down to 0 still passes for 0.9.
    return slider && std::max(slider->minValue, slider->maxValue) >= value;
}

}  // namespace LevelManagement
