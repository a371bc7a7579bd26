#pragma once
// WinStars: the stars on the win window. As many as the player earned (the goal's score stars)
// show the lit picture, the rest the dim one, so the window tells a one-star win from a
// three-star one.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

class WinStars : public engine::Component {
  public:
    /// The window's stars, first earned first.
    std::vector<engine::Ref<engine::Image>> stars;
    engine::AssetRef<engine::Sprite> litSprite;
    engine::AssetRef<engine::Sprite> dimSprite;

    void Reflect(engine::Reflector& r) override;
    /// Keeps the stars in step with the goal's count, so they are right whenever the window shows.
    void OnUpdate() override;

    /// Lights the first `count` stars and dims the others.
    void ShowStars(int count);
};
