#pragma once
// Graphic: the base of drawn user-interface elements (images, texts). Its colour is the scene's;
// its tint (render colour, whose alpha is the render opacity) multiplies it and is what
// cross-fades change, over scaled or real time.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic : public Component {
  public:
    using Requires = RequiredComponents<RectTransform>;

    Color color = Color::White();
    /// Whether the element catches the pointer.
    bool raycastTarget = true;

    void Reflect(Reflector& r) override;
    /// Images and texts start out of the update pass: their update only advances a fade.
    void OnAttach() override;
    void OnUpdate() override;

    /// The render colour multiplying `color` (white unless faded or tinted).
    Color Tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    float RenderOpacity() const { return tint_.a; }
    void SetRenderOpacity(float alpha) { tint_.a = alpha; }
    /// The colour as drawn: colour times tint.
    Color DrawColor() const;

    /// Fades the render opacity to `alpha` over `duration` seconds (real time when ignoreTimeScale).
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    /// Fades the tint to `target` (its alpha too when useAlpha) over `duration` seconds.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    bool Fading() const { return fading_; }

  private:
    bool IdlesWhileNotFading() const;

    Color tint_ = Color::White();
    Color fadeFrom_, fadeTo_;
    float fadeDuration_ = 0, fadeElapsed_ = 0;
    bool fading_ = false, fadeRealTime_ = false;
};

}  // namespace engine
