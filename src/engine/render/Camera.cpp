/*
 * Holds the screen size in one shared value and uses it to convert points between screen pixels
 * and world units. Both conversions read the size at each call, so a SetSize takes effect on the
 * next one, and both measure from the screen centre, where the camera's position lies.
 */
#include "engine/render/Camera.h"

#include "engine/core/ClassField.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {
ClassField<Vec2> g_screenSize(Vec2{1080, 1920});
}

namespace Screen {
int Width() {
    return static_cast<int>(g_screenSize.Get().x);
}
int Height() {
    return static_cast<int>(g_screenSize.Get().y);
}
void SetSize(int width, int height) {
    g_screenSize = Vec2{static_cast<float>(width), static_cast<float>(height)};
}
}  // namespace Screen

Camera* Camera::Main() {
    World& w = World::Current();
    for (Camera* c : w.FindObjectsOfType<Camera>())
        if (c->Enabled() && c->Object().CompareTag("MainCamera")) return c;
    return nullptr;
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    const float h = static_cast<float>(Screen::Height());
    const float w = static_cast<float>(Screen::Width());
    // With orthographicSize 5 and a height of 1920, a pixel is 10/1920 of a unit, so screen y 1920
    // lands 960 pixels, or 5 units, above the camera. A height of 0 counts as 1 to avoid dividing
    // by zero.
    const float unitsPerPixel = (2 * orthographicSize) / (h > 0 ? h : 1);
    const Vec3 p = Object().Position();
    return {p.x + (screen.x - w * 0.5f) * unitsPerPixel, p.y + (screen.y - h * 0.5f) * unitsPerPixel, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    const float h = static_cast<float>(Screen::Height());
    const float w = static_cast<float>(Screen::Width());
    const float pixelsPerUnit = (h > 0 ? h : 1) / (2 * orthographicSize);
    const Vec3 p = Object().Position();
    return {w * 0.5f + (world.x - p.x) * pixelsPerUnit, h * 0.5f + (world.y - p.y) * pixelsPerUnit};
}

void Camera::Reflect(Reflector& r) {
    r.Field("orthographicSize", orthographicSize);
    r.Field("backgroundColor", backgroundColor);
}

}  // namespace engine
