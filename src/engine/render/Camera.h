#pragma once
// Camera: an orthographic camera looking down -z. The main camera is the first active camera whose
// object is tagged "MainCamera". Screen points are pixels from the bottom-left corner.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

/// The size of the screen (the window's drawable area) in pixels.
namespace Screen {
int Width();
int Height();
void SetSize(int width, int height);
}  // namespace Screen

class Camera : public Component {
  public:
    /// Half the visible height in world units.
    float orthographicSize = 5;
    Color backgroundColor{0.1f, 0.1f, 0.15f, 1};

    void Reflect(Reflector& r) override;

    static Camera* Main();
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec3 world) const;
};

}  // namespace engine
