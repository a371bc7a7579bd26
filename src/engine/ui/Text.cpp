/*
 * Exposes a text's content and style fields to a Reflector by name, after those it inherits from
 * Graphic.
 */
#include "engine/ui/Text.h"

#include "engine/reflect/Reflect.h"

namespace engine {

void Text::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("text", text);
    r.Field("font", font);
    r.Field("fontSize", fontSize);
    r.Field("alignment", alignment);
    r.Field("bold", bold);
    r.Field("wrap", wrap);
    r.Field("outlineColor", outlineColor);
    r.Field("bestFit", bestFit);
    r.Field("minFontSize", minFontSize);
}

}  // namespace engine
