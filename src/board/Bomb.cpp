/*
 * Reflects the shared piece fields first, then the bomb's type.
 */
#include "board/Bomb.h"

#include "engine/reflect/Reflect.h"

void Bomb::Reflect(engine::Reflector& r) {
    GamePiece::Reflect(r);
    r.Field("bombType", bombType);
}
