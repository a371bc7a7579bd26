#include "sample/TopDownCharacter.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

namespace SampleGame {

void TopDownCharacter::Move(engine::Vec2 motion, bool crouch, bool /*jump*/) {
    const float length = motion.Length();
    if (length > 1) motion = motion * (1 / length);
    if (length > 0) facing_ = motion * (1 / motion.Length());
    const float speed = moveSpeed * (crouch ? crouchSpeedFactor : 1);
    if (engine::Rigidbody2D* body = Body()) body->velocity = motion * speed;
    KeepInside();
}

void TopDownCharacter::KeepInside() {
    engine::Rigidbody2D* body = Body();
    if (!body || walkableMax.x <= walkableMin.x || walkableMax.y <= walkableMin.y) return;
    // The body moves by velocity x this frame's time after the updates: a step that would end
    // past an edge is shortened to end on it (and one already outside may only come back in).
    const float dt = engine::Time::DeltaTime();
    if (dt <= 0) return;
    const engine::Vec3 p = Object().Position();
    auto limit = [dt](float& v, float at, float lo, float hi) {
        if (v > 0 && at + v * dt > hi) v = std::max(0.0f, (hi - at) / dt);
        if (v < 0 && at + v * dt < lo) v = std::min(0.0f, (lo - at) / dt);
    };
    limit(body->velocity.x, p.x, walkableMin.x, walkableMax.x);
    limit(body->velocity.y, p.y, walkableMin.y, walkableMax.y);
}

void TopDownCharacter::Reflect(engine::Reflector& r) {
    r.Field("moveSpeed", moveSpeed);
    r.Field("crouchSpeedFactor", crouchSpeedFactor);
    r.Field("walkableMin", walkableMin);
    r.Field("walkableMax", walkableMax);
}

}  // namespace SampleGame
