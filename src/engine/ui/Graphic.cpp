/*
 * Runs the tint cross-fades of drawn elements. Starting a fade records both end colours and the
 * clock to use, then puts the component back in the update pass; OnUpdate blends the tint linearly
 * until the duration is reached. Images and texts leave that pass whenever no fade runs, so code
 * that starts a fade has to wake them.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

Color Graphic::DrawColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    Color target = tint_;
    target.a = alpha;
    CrossFadeColor(target, duration, ignoreTimeScale, true);
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Pins the alpha at its present value: a tint at alpha 0.5 stays at 0.5 for the whole fade.
    if (!useAlpha) target.a = tint_.a;
    // Handled at once, which also keeps OnUpdate from dividing by a zero duration.
    if (duration <= 0) {
        tint_ = target;
        fading_ = false;
        return;
    }
    // Starting from the current tint lets a new fade take over a running one without a jump.
    fadeFrom_ = tint_;
    fadeTo_ = target;
    fadeDuration_ = duration;
    fadeElapsed_ = 0;
    fadeRealTime_ = ignoreTimeScale;
    fading_ = true;
    SetUpdateIdle(false);
}

bool Graphic::IdlesWhileNotFading() const {
    // Only where OnUpdate is this one (a type deriving from these could add to it).
    return typeid(*this) == typeid(Image) || typeid(*this) == typeid(Text);
}

void Graphic::OnAttach() {
    if (IdlesWhileNotFading()) SetUpdateIdle(true);
}

void Graphic::OnUpdate() {
    if (!fading_) {
        // A fade cut short (a zero duration) leaves nothing to do until the next one.
        if (IdlesWhileNotFading()) SetUpdateIdle(true);
        return;
    }
    World::Current().KeepAnimating();
    fadeElapsed_ += fadeRealTime_ ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    const float t = std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
    // Writes the whole tint, so one set by hand during a fade lasts only until the next update.
    tint_ = Color::Lerp(fadeFrom_, fadeTo_, t);
    if (t >= 1) {
        fading_ = false;
        if (IdlesWhileNotFading()) SetUpdateIdle(true);
    }
}

void Graphic::Reflect(Reflector& r) {
    r.Field("color", color);
    r.Field("raycastTarget", raycastTarget);
}

}  // namespace engine
