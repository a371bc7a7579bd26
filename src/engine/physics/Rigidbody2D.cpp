/*
 * Registers bodies with the physics step and advances them by simple time stepping, writing the
 * result straight to the object's position and leaving z alone.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/reflect/Reflect.h"

namespace engine {

void Rigidbody2D::OnEnable() {
    PhysicsSystem::Of(GetWorld()).Add(this);
}

void Rigidbody2D::OnDisable() {
    PhysicsSystem::Of(GetWorld()).Remove(this);
}

void Rigidbody2D::Integrate(float dt) {
    if (dt <= 0 || isKinematic) return;
    // Gravity changes the velocity before the move, and drag applies after it.
    velocity.y -= 9.81f * gravityScale * dt;
    const Vec3 p = Object().Position();
    Object().SetPosition({p.x + velocity.x * dt, p.y + velocity.y * dt, p.z});
    // Dividing keeps the velocity from changing sign however large the step: drag 1 over 0.5 s
    // turns 3 into 2.
    if (drag > 0) velocity = velocity * (1.0f / (1.0f + drag * dt));
}

void Rigidbody2D::MovePosition(Vec2 position) {
    const Vec3 p = Object().Position();
    Object().SetPosition({position.x, position.y, p.z});
}

void Rigidbody2D::Reflect(Reflector& r) {
    r.Field("velocity", velocity);
    r.Field("drag", drag);
    r.Field("gravityScale", gravityScale);
    r.Field("isKinematic", isKinematic);
}

}  // namespace engine
