#pragma once
// ScoreManager: the level's score, the number shown counting up towards it a few points per frame,
// and the one high score of the whole game in the stored settings ("HiScore").

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"
#include "game/Singleton.h"

class ScoreManager : public Singleton<ScoreManager> {
  public:
    /// The stored-settings key of the high score.
    static constexpr const char* kHighScoreKey = "HiScore";

    engine::Ref<engine::Text> highScoreText;
    engine::Ref<engine::Text> scoreText;

    void Reflect(engine::Reflector& r) override;
    /// First activation: shows the score.
    void OnStart() override;

    /// The score (the goals test this, never the number shown).
    int CurrentScore() const { return m_currentScore; }
    /// Shows a number in the score label.
    void UpdateScoreText(int scoreValue);
    /// Adds to the score and starts a count-up of the shown number towards it.
    void AddScore(int value);
    /// Stores the score as the high score when it beats the stored one, and then shows it.
    void SetHighScore(int highScore);
    /// Shows "HighScore: " and the stored high score (0 when none).
    void ShowHighScore();

  private:
    engine::Routine CountScoreRoutine();

    int m_currentScore = 0;
    int m_counterValue = 0;
    int m_increment = 5;
};
