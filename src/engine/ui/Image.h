#pragma once
// Image: a sprite drawn in a user-interface rectangle (a plain tinted rectangle without one),
// optionally filled by a fill amount: horizontally, vertically or radially (90, 180 or 360
// degrees around a corner, an edge's middle or the centre), as clocks and meters need.

#include <vector>

#include "engine/reflect/Enum.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    /// Origins of a 360-degree radial fill (fillOrigin values).
    enum class Origin360 { Bottom, Right, Top, Left };
    /// Origins of a 180-degree radial fill (the edge whose middle is the centre).
    enum class Origin180 { Bottom, Left, Top, Right };
    /// Origins of a 90-degree radial fill (the corner that is the centre).
    enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
    /// Origins of horizontal (Left, Right) and vertical (Bottom, Top) fills.
    enum class OriginHorizontal { Left, Right };
    enum class OriginVertical { Bottom, Top };

    AssetRef<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void Reflect(Reflector& r) override;

    /// Whether a point of the rectangle (0..1 from the bottom-left corner) is drawn, given the fill.
    bool FillContains(Vec2 normalized) const;
    /// The drawn part of the rectangle as a polygon fan (0..1 coordinates): for a radial fill the
    /// first point is the centre; empty when nothing is drawn. Simple images give the whole square.
    std::vector<Vec2> FillPolygon() const;
    /// Sets the sprite (the same as setting the `sprite` field).
    void SetSprite(AssetRef<Sprite> s) { sprite = std::move(s); }
};

ENGINE_ENUM(Image::Type, Simple, Sliced, Tiled, Filled)
ENGINE_ENUM(Image::FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)

}  // namespace engine
