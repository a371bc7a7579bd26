// The scored and the timed level goals: they differ only in the counter that limits them.

#include "game/LevelGoalScored.h"
#include "game/LevelGoalTimed.h"

void LevelGoalScored::FirstActivation() {
    levelCounter = LevelCounter::Moves;
    LevelGoal::FirstActivation();
}

bool LevelGoalScored::IsWinner() {
    return ReachedFirstGoal(CurrentScore());
}

bool LevelGoalScored::IsGameOver() {
    return ReachedLastGoal(CurrentScore()) || movesLeft == 0;
}

void LevelGoalTimed::FirstActivation() {
    levelCounter = LevelCounter::Timer;
    LevelGoal::FirstActivation();
}

bool LevelGoalTimed::IsWinner() {
    return ReachedFirstGoal(CurrentScore());
}

bool LevelGoalTimed::IsGameOver() {
    return ReachedLastGoal(CurrentScore()) || timeLeft <= 0;
}
