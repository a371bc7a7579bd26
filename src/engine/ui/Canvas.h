#pragma once
// Canvas: a screen-space layer of user-interface elements, laid out against a portrait reference
// resolution and scaled uniformly to the screen. Higher sorting orders draw (and catch the
// pointer) above lower ones.

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas : public Component {
  public:
    using Requires = RequiredComponents<RectTransform>;
    static constexpr Vec2 kReferenceResolution{1080, 1920};

    Vec2 referenceResolution = kReferenceResolution;
    int sortingOrder = 0;

    void Reflect(Reflector& r) override {
        r.Field("referenceResolution", referenceResolution);
        r.Field("sortingOrder", sortingOrder);
    }

    /// Canvas units per screen pixel (the screen keeps the reference's portrait shape).
    float UnitsPerPixel() const;
    Vec2 ScreenToCanvasPoint(Vec2 screen) const;
    Vec2 CanvasToScreenPoint(Vec2 canvas) const;
};

}  // namespace engine
