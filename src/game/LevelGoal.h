#pragma once
// LevelGoal: what the player must achieve in a level and when it is over. One goal per level, on
// the game manager's object, of one of three kinds (scored, timed, collected), all sharing one
// singleton record. The base keeps the score goals (one star each), the moves and time counters,
// the countdown and the cap on added time.
//
// First activation: the game manager makes sure the goal's first activation has run before it
// reads `levelCounter` (EnsureActivated), whatever the order of the two components on the object.

#include <vector>

#include "engine/routine/Routine.h"
#include "game/LevelCounter.h"
#include "game/Singleton.h"

class LevelGoal : public Singleton<LevelGoal> {
  public:
    /// Score goals reached so far (counted by UpdateScoreStarts).
    int scoreStars = 0;
    /// Score thresholds, one per star, in increasing order: the first wins, the last ends.
    std::vector<int> scoreGoals{1000, 2000, 3000};
    int movesLeft = 30;
    int timeLeft = 60;
    LevelCounter levelCounter = LevelCounter::Moves;

    void Reflect(engine::Reflector& r) override;
    /// First activation: EnsureActivated().
    void OnStart() final;
    /// Runs the first-activation step once (the kind's, then the base's); later calls do nothing.
    void EnsureActivated();

    /// The number of leading score goals reached by `score`.
    int UpdateScore(int score) const;
    /// Recounts scoreStars for the score; called after every scored piece.
    void UpdateScoreStarts(int score);
    /// The kind's win test, on the score manager's current score.
    virtual bool IsWinner() = 0;
    /// The kind's end test.
    virtual bool IsGameOver() = 0;
    /// Starts the countdown of a timed level.
    void StartCountdown();
    /// Adds time, never above the time the level started with nor below 0.
    void AddTime(int timeValue);

    /// Whether any score goal is set (without one the level cannot be won).
    bool HasScoreGoals() const { return !scoreGoals.empty(); }
    /// The time the level started with (the cap for added time).
    int MaxTime() const { return m_maxTime; }

  protected:
    /// The first-activation step; the scored and timed kinds set levelCounter, then call this.
    virtual void FirstActivation();
    /// The score manager's current score.
    static int CurrentScore();
    /// Whether the score reached the first (winning) or the last (ending) goal.
    bool ReachedFirstGoal(int score) const { return HasScoreGoals() && score >= scoreGoals.front(); }
    bool ReachedLastGoal(int score) const { return HasScoreGoals() && score >= scoreGoals.back(); }

  private:
    void Init();
    engine::Routine CountdownRoutine();

    int m_maxTime = 0;
    bool m_activated = false;
};
