#pragma once
// Canvas: a screen-space layer of user-interface elements, laid out against a portrait reference
// resolution (1080 x 1920) and scaled uniformly to the screen. When the screen's shape differs
// from the reference, the canvas grows along the longer side (the reference always fits whole).
// Higher sorting orders draw (and catch the pointer) above lower ones; canvases inside another
// canvas draw as part of it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas : public Component {
  public:
    using Requires = RequiredComponents<RectTransform>;
    static constexpr Vec2 kReferenceResolution{1080, 1920};

    Vec2 referenceResolution = kReferenceResolution;
    int sortingOrder = 0;

    void Reflect(Reflector& r) override;

    /// Screen pixels per canvas unit.
    float ScaleFactor() const;
    /// Canvas units per screen pixel.
    float UnitsPerPixel() const { return 1.0f / ScaleFactor(); }
    /// The canvas's own size in canvas units (the screen divided by the scale factor).
    Vec2 Size() const;
    Vec2 ScreenToCanvasPoint(Vec2 screen) const;
    Vec2 CanvasToScreenPoint(Vec2 canvas) const;
    /// The outermost canvas above (or at) this one: the one whose order decides drawing.
    Canvas* RootCanvas();
};

}  // namespace engine
