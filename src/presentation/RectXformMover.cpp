#include "presentation/RectXformMover.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

using namespace engine;

void RectXformMover::Reflect(Reflector& r) {
    r.Field("startPosition", startPosition);
    r.Field("onscreenPosition", onscreenPosition);
    r.Field("endPosition", endPosition);
    r.Field("timeToMove", timeToMove);
    r.Method("MoveOn", &RectXformMover::MoveOn);
    r.Method("MoveOff", &RectXformMover::MoveOff);
}

void RectXformMover::OnCreate() {
    m_rectXform = Ref<RectTransform>(Object().Rect());
}

void RectXformMover::OnDisable() {
    m_isMoving = false;  // the slide's routine ends with the deactivation
}

void RectXformMover::MoveOn() {
    Move(startPosition, onscreenPosition, timeToMove);
}

void RectXformMover::MoveOff() {
    Move(onscreenPosition, endPosition, timeToMove);
}

void RectXformMover::Move(Vec3 startPos, Vec3 endPos, float duration) {
    if (m_isMoving) return;
    StartRoutine(MoveRoutine(startPos, endPos, duration));
}

Routine RectXformMover::MoveRoutine(Vec3 startPos, Vec3 endPos, float duration) {
    if (RectTransform* rect = m_rectXform.Get()) rect->anchoredPosition = startPos.XY();
    bool reached = false;
    float elapsed = 0;
    m_isMoving = true;
    Vec2 now = startPos.XY();
    while (!reached) {
        if (m_rectXform) now = m_rectXform->anchoredPosition;
        // Only x and y are applied, so only they are compared: a target given with a z would
        // otherwise never count as reached and the mover would refuse every later request.
        if ((now - endPos.XY()).Length() < 0.01f) {
            reached = true;
            break;
        }
        elapsed += Time::DeltaTime();
        // A zero duration jumps to the end instead of dividing by zero.
        const float t = duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
        const float s = t * t * t * (t * (6 * t - 15) + 10);
        now = (startPos + (endPos - startPos) * s).XY();
        if (RectTransform* rect = m_rectXform.Get()) rect->anchoredPosition = now;
        co_await NextFrame{};
    }
    m_isMoving = false;
}
