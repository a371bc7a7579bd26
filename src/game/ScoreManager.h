#pragma once
// ScoreManager: the level's score, the number shown counting up towards it a few points per frame,
// and the one high score of the whole game in the stored settings ("HiScore"). A scene that names
// its level number also keeps that level's best score and best stars (LevelRecord), and its
// high-score label then shows the level's best.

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
    /// The level this scene plays (0 or less: none; then only "HiScore" is kept and shown).
    int levelNumber = 0;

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
    /// Shows "HighScore: " and the stored high score (0 when none); with a level number, that
    /// level's best instead.
    void ShowHighScore();
    /// With a level number: stores the score as the level's best when it beats it, and the stars
    /// as its best stars when they beat them. True when the score is a new best (then the label
    /// shows it). Without a level number nothing is stored and the answer is false.
    bool RecordLevelResult(int score, int stars);
    /// Whether the last RecordLevelResult made a new best.
    bool IsNewBest() const { return m_isNewBest; }

  private:
    engine::Routine CountScoreRoutine();

    int m_currentScore = 0;
    int m_counterValue = 0;
    int m_increment = 5;
    bool m_isNewBest = false;
};
