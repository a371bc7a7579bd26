/*
 * Works in one of two modes chosen by lightInterval. At zero, OnUpdate copies the goal's star
 * count to the images every frame, and ShowResult adds just the score and the mark. Above zero,
 * OnUpdate stands back and ShowResult starts a routine that lights the stars step by step through
 * ShowStars.
 */
#include "presentation/WinStars.h"

#include <string>

#include "engine/reflect/Reflect.h"
#include "game/LevelGoal.h"
#include "game/ScoreManager.h"
#include "presentation/RectXformMover.h"
#include "presentation/SoundManager.h"

using namespace engine;

void WinStars::Reflect(Reflector& r) {
    r.Field("stars", stars);
    r.Field("litSprite", litSprite);
    r.Field("dimSprite", dimSprite);
    r.Field("lightInterval", lightInterval);
    r.Field("starSound", starSound);
    r.Field("scoreText", scoreText);
    r.Field("newBest", newBest);
    r.Method("ShowStars", &WinStars::ShowStars);
}

void WinStars::OnStart() {
    if (SceneObject* mark = newBest.Get()) mark->SetActive(false);
    if (lightInterval > 0) ShowStars(0);
}

void WinStars::OnUpdate() {
    // Without this return the per-frame refresh would show the full count at once and override the
    // routine's steps.
    if (lightInterval > 0) return;
    const LevelGoal* goal = LevelGoal::Instance();
    ShowStars(goal ? goal->scoreStars : 0);
}

void WinStars::ShowResult() {
    const LevelGoal* goal = LevelGoal::Instance();
    const ScoreManager* score = ScoreManager::Instance();
    // Read now and handed to the routine by value, so a best score stored while the stars light
    // cannot change the mark.
    const bool isNewBest = score && score->IsNewBest();
    if (Text* label = scoreText.Get())
        label->text = "Score: " + std::to_string(score ? score->CurrentScore() : 0);
    if (lightInterval > 0) {
        StartRoutine(LightStarsRoutine(goal ? goal->scoreStars : 0, isNewBest));
    } else if (SceneObject* mark = newBest.Get()) {
        mark->SetActive(isNewBest);
    }
}

Routine WinStars::LightStarsRoutine(int count, bool isNewBest) {
    // The window slides on first: the stars light once it stands still, with nothing over it.
    co_await NextFrame{};
    // A window without a mover counts as arrived. m_covered is tested before it is called because
    // calling an empty std::function throws.
    auto arrived = [this] {
        const RectXformMover* mover = GetComponent<RectXformMover>();
        return (!mover || !mover->IsMoving()) && !(m_covered && m_covered());
    };
    co_await WaitUntil{arrived};
    // With two stars earned and an interval of 0.5, they light 0.5 and 1.0 seconds after arrival
    // and the mark follows at 1.5. The second bound keeps a count above the number of images from
    // playing extra sounds.
    for (int i = 0; i < count && i < static_cast<int>(stars.size()); ++i) {
        co_await WaitForSeconds{lightInterval};
        ShowStars(i + 1);
        if (SoundManager* sounds = SoundManager::Instance(); sounds && starSound)
            sounds->PlayClipAtPoint(starSound, Vec3{}, sounds->fxVolume, true, true);
    }
    co_await WaitForSeconds{lightInterval};
    if (SceneObject* mark = newBest.Get()) mark->SetActive(isNewBest);
}

void WinStars::ShowStars(int count) {
    m_lit = count;
    for (int i = 0; i < static_cast<int>(stars.size()); ++i)
        if (Image* star = stars[i].Get()) star->sprite = i < count ? litSprite : dimSprite;
}
