#pragma once
// RectTransform: the rectangle of a user-interface element, laid out against its parent's
// rectangle by anchors, pivot, anchored position and size. Canvas units are pixels of the
// canvas's reference resolution (1080 x 1920), origin at the canvas's bottom-left corner.
// A screen-space canvas covers the main camera's view, so an element also has a world position:
// the world point the camera shows under its pivot (on the z = 0 plane).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Canvas;
class Camera;

struct RectF {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

class RectTransform : public Component {
  public:
    enum class Axis { Horizontal, Vertical };

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    void Reflect(Reflector& r) override;
    void OnAttach() override;
    void OnDestroy() override;

    /// The rectangle in canvas units.
    RectF CanvasRect() const;
    /// Width and height in canvas units.
    Vec2 Size() const;
    /// Makes the rectangle `size` long along one axis without moving its anchors (sizeDelta
    /// takes up the difference from the anchors' span).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// The pivot point in canvas units (the "world" position of a screen-space element).
    Vec2 CanvasPosition() const;
    void SetCanvasPosition(Vec2 p);
    /// The canvas this element is drawn on (the nearest one above it), or nullptr.
    Canvas* GetCanvas() const;
    /// The pivot point in screen pixels.
    Vec2 ScreenPosition() const;
    /// Whether a screen point lies inside the rectangle.
    bool ContainsScreenPoint(Vec2 screen) const;
    /// The world point under the pivot, through the main camera (screen pixels without one).
    Vec3 WorldPosition() const;
    /// Moves the element so that its pivot shows over a world point.
    void SetWorldPosition(Vec3 world);

  private:
    RectF ParentRect() const;
};

namespace RectTransformUtility {
/// The world point under a screen point on the plane of `rect` (z = 0) as seen by `camera`
/// (the main camera when null). False when there is no camera to see through.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen, const Camera* camera,
                                        Vec3& world);
}  // namespace RectTransformUtility

}  // namespace engine
