#include "persistence/BotaoLevel.h"

#include "engine/reflect/Reflect.h"

void BotaoLevel::Reflect(engine::Reflector& r) {
    r.Field("levelTxtBTN", levelTxtBTN);
    r.Field("desbloqueadoBTN", desbloqueadoBTN);
    r.Field("cadeado", cadeado);
}
