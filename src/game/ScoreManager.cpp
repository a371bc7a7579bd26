/*
 * Keeps two numbers: m_currentScore, which AddScore raises at once, and m_counterValue, which a
 * routine steps towards it so that the label counts up. Records go through Prefs: SetHighScore
 * keeps the game-wide one, and RecordLevelResult the best score and stars of a numbered level.
 * Both write first and then call ShowHighScore, which reads the stored value back.
 */
#include "game/ScoreManager.h"

#include <string>

#include "engine/platform/Prefs.h"
#include "engine/reflect/Reflect.h"
#include "persistence/LevelRecord.h"

using namespace engine;

namespace {
// A count-up ends after this many frames at the latest and then shows the true score.
constexpr int kMaxCountFrames = 100000;
}  // namespace

void ScoreManager::Reflect(Reflector& r) {
    r.Field("highScoreText", highScoreText);
    r.Field("scoreText", scoreText);
    r.Field("levelNumber", levelNumber);
    r.Method("ShowHighScore", &ScoreManager::ShowHighScore);
}

void ScoreManager::OnStart() {
    UpdateScoreText(m_currentScore);
}

void ScoreManager::UpdateScoreText(int scoreValue) {
    if (Text* text = scoreText.Get()) text->text = std::to_string(scoreValue);
}

void ScoreManager::AddScore(int value) {
    m_currentScore += value;
    StartRoutine(CountScoreRoutine());
}

// With a score of 12 and steps of 5 the label shows 5, 10 and 15, and the assignment after the
// loop brings it back to 12. Another AddScore during a count starts a second routine on the same
// m_counterValue, so the count then runs faster.
Routine ScoreManager::CountScoreRoutine() {
    int iterations = 0;
    while (m_counterValue < m_currentScore && iterations < kMaxCountFrames) {
        m_counterValue += m_increment;
        UpdateScoreText(m_counterValue);
        ++iterations;
        co_await NextFrame{};
    }
    m_counterValue = m_currentScore;
    UpdateScoreText(m_counterValue);
}

void ScoreManager::SetHighScore(int highScore) {
    const int stored = Prefs::HasKey(kHighScoreKey) ? Prefs::GetInt(kHighScoreKey) : 0;
    if (stored < highScore) {
        Prefs::SetInt(kHighScoreKey, highScore);
        ShowHighScore();  // the level's label shows the new record at once, not from the next game
    }
}

void ScoreManager::ShowHighScore() {
    int stored = Prefs::HasKey(kHighScoreKey) ? Prefs::GetInt(kHighScoreKey) : 0;
    if (levelNumber > 0) stored = LevelRecord::Best(levelNumber);
    if (Text* text = highScoreText.Get()) text->text = "HighScore: " + std::to_string(stored);
}

bool ScoreManager::RecordLevelResult(int score, int stars) {
    m_isNewBest = false;
    if (levelNumber <= 0) return false;
    if (score > LevelRecord::Best(levelNumber)) {
        Prefs::SetInt(LevelRecord::BestKey(levelNumber), score);
        m_isNewBest = true;
    }
    // Stars are compared apart from the score, so a run with a lower score can still raise them.
    if (stars > Prefs::GetInt(LevelRecord::StarsKey(levelNumber), 0))
        Prefs::SetInt(LevelRecord::StarsKey(levelNumber), stars);
    if (m_isNewBest) ShowHighScore();
    return m_isNewBest;
}
