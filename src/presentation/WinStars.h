#pragma once
// WinStars: the stars and the result on the win window. As many stars as the player earned (the
// goal's score stars) show the lit picture, the rest the dim one, so the window tells a one-star
// win from a three-star one. A scene may also have it light the stars one after another with a
// sound once the level is won, show the final score, and show a "New best!" mark when the score
// beat the level's best.

#include <functional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class WinStars : public engine::Component {
  public:
    /// The window's stars, first earned first.
    std::vector<engine::Ref<engine::Image>> stars;
    engine::AssetRef<engine::Sprite> litSprite;
    engine::AssetRef<engine::Sprite> dimSprite;
    /// Seconds between the window's arrival (its mover standing still) and the first star and
    /// between stars; 0: the stars follow the goal's count at once (and no sound plays).
    float lightInterval = 0;
    /// Played as each star lights one after another.
    engine::AssetRef<engine::AudioClip> starSound;
    /// Shows "Score: " and the final score once the level is won.
    engine::Ref<engine::Text> scoreText;
    /// Shown once the level is won with a new best score (after the stars), hidden otherwise.
    engine::Ref<engine::SceneObject> newBest;

    void Reflect(engine::Reflector& r) override;
    /// Hides the new-best mark; with a light interval the stars start dim.
    void OnStart() override;
    /// Keeps the stars in step with the goal's count, so they are right whenever the window shows
    /// (not with a light interval: then ShowResult lights them).
    void OnUpdate() override;
    /// The level is won (the game manager calls this as the window slides on): shows the final
    /// score and, with a light interval, lights the earned stars in turn, each with its sound,
    /// then the new-best mark; without one, the mark at once.
    void ShowResult();
    /// Something shown over the window (a full-screen advert): with a light interval, the stars
    /// and the mark wait while `covered` holds, so the player sees and hears them light.
    void WaitWhileCovered(std::function<bool()> covered) { m_covered = std::move(covered); }

    /// Lights the first `count` stars and dims the others.
    void ShowStars(int count);
    /// How many stars are lit now.
    int LitStars() const { return m_lit; }

  private:
    engine::Routine LightStarsRoutine(int count, bool isNewBest);

    int m_lit = 0;
    std::function<bool()> m_covered;
};
