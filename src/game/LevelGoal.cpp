/*
 * Keeps a level's score thresholds, counters and clock, while derived kinds decide winning and
 * ending. EnsureActivated must run before AddTime, because it records the starting time that caps
 * it.
 */
#include "game/LevelGoal.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "game/ScoreManager.h"
#include "game/Timer.h"
#include "presentation/UIManager.h"

using namespace engine;

void LevelGoal::Reflect(Reflector& r) {
    r.Field("scoreStars", scoreStars);
    r.Field("scoreGoals", scoreGoals);
    r.Field("movesLeft", movesLeft);
    r.Field("timeLeft", timeLeft);
    r.Field("levelCounter", levelCounter);
    r.Method("StartCountdown", &LevelGoal::StartCountdown);
    r.Method("AddTime", &LevelGoal::AddTime);
}

void LevelGoal::OnStart() {
    EnsureActivated();
}

void LevelGoal::EnsureActivated() {
    if (m_activated) return;
    // Set before the work, so a nested call returns at once.
    m_activated = true;
    FirstActivation();
}

void LevelGoal::FirstActivation() {
    Init();
    if (levelCounter != LevelCounter::Timer) return;
    // Recorded only on timed levels; elsewhere the cap stays 0.
    m_maxTime = timeLeft;
    if (Timer* timer = UIManager::Instance()->timer.Get()) timer->InitTimer(timeLeft);
}

void LevelGoal::Init() {
    scoreStars = 0;
    for (size_t i = 1; i < scoreGoals.size(); ++i)
        if (scoreGoals[i] < scoreGoals[i - 1])
            Log::Warning("LEVELGOAL Setup score goals in increasing order!");
    if (scoreGoals.empty())
        Log::Warning("LEVELGOAL No score goals set: the level ends only by its counter and cannot be won!");
}

int LevelGoal::UpdateScore(int score) const {
    for (size_t i = 0; i < scoreGoals.size(); ++i)
        if (scoreGoals[i] > score) return static_cast<int>(i);
    return static_cast<int>(scoreGoals.size());
}

void LevelGoal::UpdateScoreStarts(int score) {
    scoreStars = UpdateScore(score);
}

void LevelGoal::StartCountdown() {
    StartRoutine(CountdownRoutine());
}

Routine LevelGoal::CountdownRoutine() {
    // timeLeft is read afresh each second, so added time prolongs the running countdown; once it
    // reaches 0 the routine ends.
    while (timeLeft > 0) {
        co_await WaitForSeconds{1};
        --timeLeft;
        if (Timer* timer = UIManager::Instance()->timer.Get()) timer->UpdateTimer(timeLeft);
    }
}

void LevelGoal::AddTime(int timeValue) {
    // With a cap of 60, adding 15 to 50 gives 60, not 65.
    timeLeft = std::min(std::max(timeLeft + timeValue, 0), std::max(m_maxTime, 0));
    if (Timer* timer = UIManager::Instance()->timer.Get()) timer->UpdateTimer(timeLeft);
}

int LevelGoal::CurrentScore() {
    return ScoreManager::Instance()->CurrentScore();
}
