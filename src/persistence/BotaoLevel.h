#pragma once
// BotaoLevel: the component on the level grid's button template: the label that shows the level
// number (and names the scene the button opens), the lock picture shown while the level is locked
// and the unlocked marker copied from its record. A template may also give it a row of stars,
// shown on an unlocked button with the level's best stars lit.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class BotaoLevel : public engine::Component {
  public:
    /// The label showing the level number.
    engine::Ref<engine::Text> levelTxtBTN;
    /// 1 when the level is unlocked (a copy of the record's marker).
    int desbloqueadoBTN = 0;
    /// The lock picture: shown on a button that cannot be pressed, hidden on one that can.
    engine::Ref<engine::Image> cadeado;
    /// The row of stars under the number (none: no row).
    std::vector<engine::Ref<engine::Image>> stars;
    engine::AssetRef<engine::Sprite> litStar;
    engine::AssetRef<engine::Sprite> dimStar;

    void Reflect(engine::Reflector& r) override;
    /// Shows the row (or hides it when `shown` is false) with the first `count` stars lit.
    void ShowStars(bool shown, int count);
};
