#include "presentation/WinStars.h"

#include "engine/reflect/Reflect.h"
#include "game/LevelGoal.h"

using namespace engine;

void WinStars::Reflect(Reflector& r) {
    r.Field("stars", stars);
    r.Field("litSprite", litSprite);
    r.Field("dimSprite", dimSprite);
    r.Method("ShowStars", &WinStars::ShowStars);
}

void WinStars::OnUpdate() {
    const LevelGoal* goal = LevelGoal::Instance();
    ShowStars(goal ? goal->scoreStars : 0);
}

void WinStars::ShowStars(int count) {
    for (int i = 0; i < static_cast<int>(stars.size()); ++i)
        if (Image* star = stars[i].Get()) star->sprite = i < count ? litSprite : dimSprite;
}
