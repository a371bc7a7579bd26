#pragma once
// LevelGoalTimed: reach a score within a number of seconds.

#include "game/LevelGoal.h"

class LevelGoalTimed : public LevelGoal {
  public:
    /// Won once the score reaches the first goal.
    bool IsWinner() override;
    /// Over at the last goal or when the time has run out.
    bool IsGameOver() override;

  protected:
    void FirstActivation() override;
};
