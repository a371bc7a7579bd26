/*
 * Polls the objective and turns its completion into the win sequence. OnUpdate calls EndLevel
 * again in every frame while the objective stays complete, so stopping the player must be harmless
 * to repeat, and _isGameOver keeps the effect and the routine to a single start.
 */
#include "sample/GameManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "menus/WinScreen.h"
#include "sample/GoalEffect.h"
#include "sample/Objective.h"
#include "sample/TopDownCharacter.h"
#include "sample/TopDownUserControl.h"

namespace SampleGame {

void GameManager::OnCreate() {
    _instance.Claim(*this);  // a later copy destroys its object but still finds the scene's parts
    engine::World& world = GetWorld();
    _player = engine::Ref<TopDownCharacter>(world.FindObjectOfType<TopDownCharacter>());
    _objective = engine::Ref<Objective>(world.FindObjectOfType<Objective>());
    _goalEffect = engine::Ref<GoalEffect>(world.FindObjectOfType<GoalEffect>());
}

void GameManager::OnDestroy() {
    _instance.Release(*this);
}

void GameManager::OnUpdate() {
    if (_objective && _objective->IsComplete()) EndLevel();
}

void GameManager::EndLevel() {
    if (TopDownCharacter* player = _player.Get()) {
        // Input goes off first, since an enabled control would set a new velocity at its next
        // update.
        if (auto* input = player->GetComponent<TopDownUserControl>()) input->SetEnabled(false);
        if (auto* body = player->Body()) body->velocity = {0, 0};
        player->Move({0, 0}, false, false);
    }
    // Without a goal effect the flag stays false and no win starts; the player is still stopped.
    if (_goalEffect && !_isGameOver) {
        _isGameOver = true;
        _goalEffect->PlayEffect();
        StartRoutine(WinRoutine());
    }
}

engine::Routine GameManager::WinRoutine() {
    LevelManagement::TransitionFader1::PlayTransition(_endTransitionPrefab.Get());
    // Until the transition has turned solid, read from the template (not the copy).
    float solidAfter = 0;
    // A delay of 0.5 and a fade-on of 1 open the win screen after 1.5 seconds. With no prefab the
    // wait is zero seconds.
    if (auto* prefab = _endTransitionPrefab.Get()) solidAfter = prefab->Delay() + prefab->FadeOnDuration();
    co_await engine::WaitForSeconds{solidAfter};
    LevelManagement::WinScreen::Open();
}

void GameManager::Reflect(engine::Reflector& r) {
    r.Field("_endTransitionPrefab", _endTransitionPrefab);
    r.Method("EndLevel", &GameManager::EndLevel);
}

}  // namespace SampleGame
