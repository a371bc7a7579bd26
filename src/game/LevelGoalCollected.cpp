/*
 * Adds piece collection to the score goals: cleared pieces are offered to every goal, and winning
 * needs both the collection and the first threshold.
 */
#include "game/LevelGoalCollected.h"

#include "engine/reflect/Reflect.h"
#include "presentation/UIManager.h"

using namespace engine;

void LevelGoalCollected::Reflect(Reflector& r) {
    LevelGoal::Reflect(r);
    r.Field("collectionGoals", collectionGoals);
    r.Method("UpdateUI", &LevelGoalCollected::UpdateUI);
}

void LevelGoalCollected::UpdateGoals(GamePiece* pieceToCheck) {
    if (pieceToCheck)
        for (const Ref<CollectionGoal>& goal : collectionGoals)
            if (goal) goal->CollectPiece(pieceToCheck);
    UpdateUI();
}

void LevelGoalCollected::UpdateUI() {
    UIManager* ui = UIManager::Instance();
    ui->UpdateCollectionGoalLayout(ui->collectionGoalLayout.Get());
}

bool LevelGoalCollected::AreGoalsComplete(const std::vector<Ref<CollectionGoal>>& goals) {
    // An empty list counts as complete, but an unset entry keeps the level from being won.
    for (const Ref<CollectionGoal>& goal : goals)
        if (!goal || goal->numberToCollect != 0) return false;
    return true;
}

bool LevelGoalCollected::IsWinner() {
    return ReachedFirstGoal(CurrentScore()) && AreGoalsComplete(collectionGoals);
}

bool LevelGoalCollected::IsGameOver() {
    // Winning does not end play: with the default goals and everything collected, 1500 points is a
    // win, yet play continues until 3000 or until the counter runs out.
    if (AreGoalsComplete(collectionGoals) && ReachedLastGoal(CurrentScore())) return true;
    const int counter = levelCounter == LevelCounter::Timer ? timeLeft : movesLeft;
    return counter <= 0;
}
