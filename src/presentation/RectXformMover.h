#pragma once
// RectXformMover: slides a user-interface rectangle on screen (start -> on-screen position) and
// off again (on-screen -> end position) with a smooth ease-in-out. Requests made while a slide
// runs are dropped, not queued.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

class RectXformMover : public engine::Component {
  public:
    using Requires = engine::RequiredComponents<engine::RectTransform>;

    /// Anchored positions (only x and y are applied).
    engine::Vec3 startPosition;
    engine::Vec3 onscreenPosition;
    engine::Vec3 endPosition;
    float timeToMove = 1;

    void Reflect(engine::Reflector& r) override;
    /// On creation: takes the rectangle of its own object.
    void OnCreate() override;
    /// A deactivation ends a running slide; the mover is free again when it comes back.
    void OnDisable() override;

    /// Slides from the start position onto the screen.
    void MoveOn();
    /// Scene control: slides from the screen to the end position.
    void MoveOff();
    bool IsMoving() const { return m_isMoving; }

  private:
    void Move(engine::Vec3 startPos, engine::Vec3 endPos, float duration);
    engine::Routine MoveRoutine(engine::Vec3 startPos, engine::Vec3 endPos, float duration);

    engine::Ref<engine::RectTransform> m_rectXform;
    bool m_isMoving = false;
};
