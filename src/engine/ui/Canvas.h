#pragma once
// Canvas: a screen-space layer of user-interface elements, laid out against a portrait reference
// resolution (1080 x 1920) and scaled uniformly to the screen. When the screen's shape differs
// from the reference, the canvas grows along the longer side (the reference always fits whole).
// Higher sorting orders draw (and catch the pointer) above lower ones; canvases inside another
// canvas draw as part of it.
// Strips at the screen's bottom and top can be reserved (the advertising service does so for a
// banner, from its request until the scene load after it goes): every root canvas that is not an
// `overlay` then lays itself out in the screen between them, so no control lies under the banner.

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
    /// An overlay spans the whole screen whatever strips are reserved (the adverts' own canvas).
    bool overlay = false;

    void Reflect(Reflector& r) override;

    /// Reserves strips of the screen's bottom and top, in reference units of height (1920 to the
    /// whole height of a 9:16 screen); 0, 0 gives the screen back. Per world.
    static void ReserveStrips(float bottom, float top);
    static float ReservedBottom();
    static float ReservedTop();

    /// Screen pixels per canvas unit.
    float ScaleFactor() const;
    /// Canvas units per screen pixel.
    float UnitsPerPixel() const { return 1.0f / ScaleFactor(); }
    /// The canvas's own size in canvas units (the screen between the reserved strips divided by
    /// the scale factor).
    Vec2 Size() const;
    /// Where the canvas lies on the screen, in canvas units from the screen's bottom-left corner.
    RectF Area() const;
    Vec2 ScreenToCanvasPoint(Vec2 screen) const;
    Vec2 CanvasToScreenPoint(Vec2 canvas) const;
    /// The outermost canvas above (or at) this one: the one whose order decides drawing.
    Canvas* RootCanvas();
};

}  // namespace engine
