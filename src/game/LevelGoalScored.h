#pragma once
// LevelGoalScored: reach a score within a number of moves.

#include "game/LevelGoal.h"

class LevelGoalScored : public LevelGoal {
  public:
    /// Won once the score reaches the first goal.
    bool IsWinner() override;
    /// Over at the last goal or when the moves are exactly used up.
    bool IsGameOver() override;

  protected:
    void FirstActivation() override;
};
