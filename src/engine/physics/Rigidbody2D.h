#pragma once
// Rigidbody2D: a simple body that the physics step (frame step 5) moves by its velocity, in scaled
// time, before trigger volumes are tested. Drag slows it; gravityScale pulls it down at 9.81 units
// per second squared times the scale (0 by default: the game's world is seen from above).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Rigidbody2D : public Component {
  public:
    Vec2 velocity{0, 0};
    float drag = 0;
    float gravityScale = 0;
    /// A kinematic body is moved only by code; velocity is ignored.
    bool isKinematic = false;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    /// Advances the body by `dt` seconds (the physics step calls it).
    void Integrate(float dt);
    /// Moves the body's object to a world point (keeping its z).
    void MovePosition(Vec2 position);
};

}  // namespace engine
