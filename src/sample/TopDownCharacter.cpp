#include "sample/TopDownCharacter.h"

#include "engine/reflect/Reflect.h"

namespace SampleGame {

void TopDownCharacter::Move(engine::Vec2 motion, bool crouch, bool /*jump*/) {
    const float length = motion.Length();
    if (length > 1) motion = motion * (1 / length);
    if (length > 0) facing_ = motion * (1 / motion.Length());
    const float speed = moveSpeed * (crouch ? crouchSpeedFactor : 1);
    if (engine::Rigidbody2D* body = Body()) body->velocity = motion * speed;
}

void TopDownCharacter::Reflect(engine::Reflector& r) {
    r.Field("moveSpeed", moveSpeed);
    r.Field("crouchSpeedFactor", crouchSpeedFactor);
}

}  // namespace SampleGame
