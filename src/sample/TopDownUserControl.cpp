/*
 * Turns keys and pointer into one motion vector per frame and hands it to the character's Move.
 * The pointer only records a target that outlives the press; keys, when they give a direction,
 * drop that target and win.
 */
#include "sample/TopDownUserControl.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/EventSystem.h"

namespace SampleGame {

namespace {

// Opposite keys cancel: Left with D gives 1 - 1 = 0. Two keys for the same direction count once.
float Axis(const engine::EventSystem& input, engine::Key minus, engine::Key minusAlt, engine::Key plus,
           engine::Key plusAlt) {
    const bool down = input.KeyHeld(minus) || input.KeyHeld(minusAlt);
    const bool up = input.KeyHeld(plus) || input.KeyHeld(plusAlt);
    return static_cast<float>(up) - static_cast<float>(down);
}

}  // namespace

void TopDownUserControl::OnUpdate() {
    using engine::Key;
    auto* character = GetComponent<TopDownCharacter>();
    if (!character) return;
    const engine::EventSystem& input = engine::EventSystem::Of(GetWorld());

    // A press that starts off the user interface picks the point to walk to, and drags it along.
    const bool held = input.PointerHeld();
    // Decided only on the first held frame, so a drag that began on a button never starts a walk
    // when it slides onto the scene.
    if (held && !wasHeld_) pressOnScene_ = input.RaycastUI(input.PointerScreenPosition()) == nullptr;
    if (held && pressOnScene_) {
        target_ = input.PointerWorldPosition();
        hasTarget_ = true;
    }
    wasHeld_ = held;

    engine::Vec2 motion{Axis(input, Key::Left, Key::A, Key::Right, Key::D),
                        Axis(input, Key::Down, Key::S, Key::Up, Key::W)};
    if (motion.x != 0 || motion.y != 0) {
        hasTarget_ = false;  // the keys take over
    } else if (hasTarget_) {
        const engine::Vec2 toTarget = target_ - Object().Position().XY();
        const float distance = toTarget.Length();
        if (distance <= arriveDistance) {
            hasTarget_ = false;
        } else {
            // Full speed, slowed on the last step so the character stops on the point.
            const float step = character->moveSpeed * engine::Time::DeltaTime();
            // At speed 4 and a frame of 0.02 seconds a step is 0.08; with 0.06 left the scale is
            // 0.75, so the step covers exactly 0.06. A zero step would divide by zero, hence the
            // fallback.
            const float scale = step > 0 ? std::min(1.0f, distance / step) : 1.0f;
            motion = toTarget * (scale / distance);
        }
    }
    // Zero motion is passed on too, which is what halts the character once input ends.
    character->Move(motion, false, false);
}

void TopDownUserControl::OnDisable() {
    hasTarget_ = false;
    // A pointer still held on re-enabling then counts as a new press.
    wasHeld_ = false;
    if (auto* character = GetComponent<TopDownCharacter>()) character->Move({0, 0}, false, false);
}

void TopDownUserControl::Reflect(engine::Reflector& r) {
    r.Field("arriveDistance", arriveDistance);
}

}  // namespace SampleGame
