#pragma once
// Objective: the goal of the sample scene. It completes when a collider tagged as the player
// enters the trigger volume on its object, or when CompleteObjective() is called.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace SampleGame {

class Objective : public engine::Component {
  public:
    bool IsComplete() const { return _isComplete; }
    /// Completes the objective without contact.
    void CompleteObjective() { _isComplete = true; }

    void Reflect(engine::Reflector& r) override;
    /// On creation: warns when the object carries no trigger volume to be entered.
    void OnCreate() override;
    /// A collider entered the trigger volume: the player's completes the objective.
    void OnTriggerEnter(engine::Collider2D& other) override;

  private:
    std::string _playerTag = "Player";
    bool _isComplete = false;
};

}  // namespace SampleGame
