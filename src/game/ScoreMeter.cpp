/*
 * Turns the level's score goals into positions along a slider and the score into its fill.
 * SetupStars must run first: it stores the last goal as m_maxScore, the scale that
 * UpdateScoreMeter divides by. Both methods tolerate empty references and skip what they cannot
 * find.
 */
#include "game/ScoreMeter.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "game/LevelGoal.h"
#include "game/ScoreStar.h"

using namespace engine;

void ScoreMeter::Reflect(Reflector& r) {
    r.Field("slider", slider);
    r.Field("scoreStars", scoreStars);
}

void ScoreMeter::OnCreate() {
    slider = Ref<Slider>(Object().GetComponent<Slider>());
}

void ScoreMeter::SetupStars(LevelGoal* levelGoal) {
    if (!levelGoal) {
        Log::Warning("SCORE Invalid level goal");
        return;
    }
    m_levelGoal = Ref<LevelGoal>(levelGoal);
    const std::vector<int>& goals = levelGoal->scoreGoals;
    m_maxScore = goals.empty() ? 0 : goals.back();
    Slider* bar = slider.Get();
    RectTransform* barRect = bar ? bar->Object().Rect() : nullptr;
    if (!barRect || m_maxScore <= 0) return;
    const float width = barRect->Size().x;
    for (size_t i = 0; i < goals.size() && i < scoreStars.size(); ++i) {
        ScoreStar* star = scoreStars[i].Get();
        RectTransform* rect = star ? star->Object().Rect() : nullptr;
        if (!rect) continue;
        // The offset counts from the bar's middle: at width 300 and a last goal of 2000, a goal of
        // 1000 gives 150 - 150 = 0 and the last goal gives 150.
        const float x = width * static_cast<float>(goals[i]) / static_cast<float>(m_maxScore) - width * 0.5f;
        rect->anchoredPosition = {x, rect->anchoredPosition.y};
    }
}

void ScoreMeter::UpdateScoreMeter(int score, int starCount) {
    // Without a positive last goal there is no scale for the slider; it is left alone.
    if (m_levelGoal && m_maxScore > 0)
        if (Slider* bar = slider.Get())
            bar->SetValue(static_cast<float>(score) / static_cast<float>(m_maxScore));
    // Stars already lit are called again on each update; Activated returns early for them.
    for (int i = 0; i < starCount && i < static_cast<int>(scoreStars.size()); ++i)
        if (ScoreStar* star = scoreStars[static_cast<size_t>(i)].Get()) star->Activated();
}
