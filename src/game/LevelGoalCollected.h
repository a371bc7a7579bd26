#pragma once
// LevelGoalCollected: collect given numbers of given pieces, within moves or seconds as the scene
// sets `levelCounter`, while also reaching a score.

#include <vector>

#include "engine/core/Ref.h"
#include "game/CollectionGoal.h"
#include "game/LevelGoal.h"

class GamePiece;

class LevelGoalCollected : public LevelGoal {
  public:
    /// The pieces to collect, one entry per kind of piece.
    std::vector<engine::Ref<CollectionGoal>> collectionGoals;

    void Reflect(engine::Reflector& r) override;

    /// Offers a cleared piece to every collection goal, then refreshes the heads-up row.
    void UpdateGoals(GamePiece* pieceToCheck);
    /// Refreshes the heads-up row of collection panels.
    void UpdateUI();
    /// Won at the first score goal with every piece collected.
    bool IsWinner() override;
    /// Over at the last score goal with every piece collected, or when the counter runs out.
    bool IsGameOver() override;

  private:
    static bool AreGoalsComplete(const std::vector<engine::Ref<CollectionGoal>>& goals);
};
