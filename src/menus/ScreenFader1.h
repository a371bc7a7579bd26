#pragma once
// ScreenFader1: fades a set of user-interface graphics together between a solid and a clear render
// opacity, in real time (pausing the game does not stop a fade). Each graphic's own colour is
// never changed.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace LevelManagement {

class ScreenFader1 : public engine::Component {
  public:
    void Reflect(engine::Reflector& r) override;

    /// Snaps the graphics to clear, then fades them to solid over the fade-on duration.
    void FadeOn();
    /// Snaps the graphics to solid, then fades them to clear over the fade-off duration.
    void FadeOff();
    float FadeOnDuration() const { return _fadeOnDuration; }
    float FadeOffDuration() const { return _fadeOffDuration; }

    /// The graphics that fade together; empty entries are skipped.
    std::vector<engine::Ref<engine::Graphic>> graphicsToFade;

  protected:
    /// Sets the render opacity of every graphic at once.
    void SetAlpha(float alpha);
    /// Starts every graphic's real-time cross-fade from its current opacity to `targetAplha`.
    void Fade(float targetAplha, float duration);

    float _solidAlpha = 1;
    float _clearAlpha = 0;
    float _fadeOnDuration = 2;
    float _fadeOffDuration = 2;
};

}  // namespace LevelManagement
