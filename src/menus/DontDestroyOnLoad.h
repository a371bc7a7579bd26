#pragma once
// DontDestroyOnLoad: lifts its object out of its parent (keeping where it is on screen) and marks it
// to survive scene loads, e.g. a transition that must cover a scene change.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace LevelManagement {

class DontDestroyOnLoad : public engine::Component {
  public:
    /// On creation: detaches the object to the scene root and marks it to survive loads.
    void OnCreate() override;
};

}  // namespace LevelManagement
