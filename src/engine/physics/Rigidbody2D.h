#pragma once
// Rigidbody2D: a simple body that moves its object by its velocity every frame (scaled time).

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace engine {

class Rigidbody2D : public Component {
  public:
    Vec2 velocity{0, 0};
    float drag = 0;

    void Reflect(Reflector& r) override {
        r.Field("velocity", velocity);
        r.Field("drag", drag);
    }
    void OnUpdate() override;
};

}  // namespace engine
