#pragma once
// SampleGame::GameManager: the sample scene's manager (unrelated to the puzzle's). Every frame in
// which the objective is complete it stops the player's character; the first time, with a goal
// effect in the scene, it wins the level: the effect plays, the end transition plays, and once
// the transition has turned solid the win screen opens on the menu stack.

#include "engine/core/Component.h"
#include "engine/core/FirstOneWins.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Routine.h"
#include "menus/TransitionFader1.h"

namespace SampleGame {

class GoalEffect;
class Objective;
class TopDownCharacter;

class GameManager : public engine::Component {
  public:
    /// The live manager, or nullptr.
    static GameManager* Instance() { return _instance.Instance(); }
    bool IsGameOver() const { return _isGameOver; }

    void Reflect(engine::Reflector& r) override;
    /// On creation: the first manager records itself (a later one destroys its object), then it
    /// finds the scene's character, objective and goal effect.
    void OnCreate() override;
    void OnDestroy() override;
    /// Every frame: a complete objective ends the level.
    void OnUpdate() override;
    /// Stops the player; the first time (with a goal effect) starts the win.
    void EndLevel();

  private:
    engine::Routine WinRoutine();

    engine::Ref<TopDownCharacter> _player;
    engine::Ref<GoalEffect> _goalEffect;
    engine::Ref<Objective> _objective;
    bool _isGameOver = false;
    static inline engine::FirstOneWins<GameManager> _instance;
    /// The transition played on winning (may be empty).
    engine::Ref<LevelManagement::TransitionFader1> _endTransitionPrefab;
};

}  // namespace SampleGame
