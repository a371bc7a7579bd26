#pragma once
// Image: a sprite drawn in a user-interface rectangle, optionally filled (horizontal, vertical or
// radial) by a fill amount, as clocks and meters need.

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    /// Origins of a 360-degree radial fill.
    enum class Origin360 { Bottom, Right, Top, Left };

    AssetRef<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void Reflect(Reflector& r) override;
};

ENGINE_ENUM(Image::Type, Simple, Sliced, Tiled, Filled)
ENGINE_ENUM(Image::FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)

}  // namespace engine
