#pragma once
// ScoreMeter: the slider that fills as the score approaches the level's last score goal, with one
// star placed along it for each goal.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"

class LevelGoal;
class ScoreStar;

class ScoreMeter : public engine::Component {
  public:
    /// The slider on the meter's own object (taken on creation).
    engine::Ref<engine::Slider> slider;
    /// The stars, one per score goal, in goal order.
    std::vector<engine::Ref<ScoreStar>> scoreStars{3};

    void Reflect(engine::Reflector& r) override;
    /// On creation: takes the slider of its own object.
    void OnCreate() override;

    /// Remembers the goal and places each star at its goal's point of the slider.
    void SetupStars(LevelGoal* levelGoal);
    /// Moves the slider to the score and lights the first `starCount` stars.
    void UpdateScoreMeter(int score, int starCount);

  private:
    engine::Ref<LevelGoal> m_levelGoal;
    int m_maxScore = 0;
};
