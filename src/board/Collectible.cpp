/*
 * Reflects the shared piece fields, then the two clearing flags.
 */
#include "board/Collectible.h"

#include "engine/reflect/Reflect.h"

void Collectible::Reflect(engine::Reflector& r) {
    GamePiece::Reflect(r);
    r.Field("clearedByBomb", clearedByBomb);
    r.Field("clearedAtBottom", clearedAtBottom);
}
