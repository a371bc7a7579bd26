/*
 * Holds a completion flag for others to poll; a matching trigger contact or a direct call sets it,
 * and nothing here clears it.
 */
#include "sample/Objective.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"

namespace SampleGame {

void Objective::OnCreate() {
    // One trigger among several colliders is enough; an object with none, or with solid ones
    // alone, gets the warning.
    for (auto* collider : Object().GetComponents<engine::Collider2D>())
        if (collider->isTrigger) return;
    engine::Log::Warning("OBJECTIVE '" + Object().Name() +
                         "' has no trigger collider: only CompleteObjective() can complete it");
}

void Objective::OnTriggerEnter(engine::Collider2D& other) {
    if (other.Object().Tag() == _playerTag) _isComplete = true;
}

void Objective::Reflect(engine::Reflector& r) {
    r.Field("_playerTag", _playerTag);
    r.Method("CompleteObjective", &Objective::CompleteObjective);
}

}  // namespace SampleGame
