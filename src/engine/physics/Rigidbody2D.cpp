#include "engine/physics/Rigidbody2D.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

void Rigidbody2D::OnUpdate() {
    const float dt = Time::DeltaTime();
    if (dt <= 0) return;
    const Vec3 p = Object().Position();
    Object().SetPosition({p.x + velocity.x * dt, p.y + velocity.y * dt, p.z});
    if (drag > 0) velocity = velocity * (1.0f / (1.0f + drag * dt));
}

}  // namespace engine
