#pragma once
// Instantiate: deep copies of object trees (templates or live objects). Reflected fields are
// copied, references that point inside the original tree are remapped to the copy, and private
// state starts from construction defaults. The copy's components get OnCreate at once (when the
// copy is active) and OnStart before their first frame.

#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace engine {

/// Copies `original` to the world position `position`, under `parent` (or at the scene root).
SceneObject* Instantiate(const SceneObject& original, Vec3 position, SceneObject* parent = nullptr);
/// Copies `original` under `parent`, keeping the original's local position.
SceneObject* Instantiate(const SceneObject& original, SceneObject* parent);

/// Copies several trees as one (a scene's roots, at their own positions, at the scene root):
/// references between them are remapped to the copies, and OnCreate runs once all exist, in
/// tree order (each root depth-first, parents before children).
std::vector<SceneObject*> InstantiateAll(std::span<SceneObject* const> originals);

/// The same for a component: copies its whole object and returns the matching component.
template <typename T>
T* Instantiate(const T& original, Vec3 position, SceneObject* parent = nullptr) {
    SceneObject* copy = Instantiate(original.Object(), position, parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}

}  // namespace engine
