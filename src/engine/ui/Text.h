#pragma once
// Text: a label drawn in a user-interface rectangle; "\n" breaks lines, long lines wrap.

#include <string>

#include "engine/reflect/Enum.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
  public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    std::string text;
    AssetRef<Font> font;
    int fontSize = 40;
    Alignment alignment = Alignment::MiddleCenter;
    bool bold = false;
    bool wrap = true;
    /// Outline drawn around the glyphs when its alpha is above 0.
    Color outlineColor{0, 0, 0, 0};
    /// Shrink to fit: the text is drawn at the largest size from fontSize down to minFontSize
    /// at which its (wrapped) block fits inside its rectangle.
    bool bestFit = false;
    int minFontSize = 20;

    void Reflect(Reflector& r) override;
};

ENGINE_ENUM(Text::Alignment, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
            LowerLeft, LowerCenter, LowerRight)

}  // namespace engine
