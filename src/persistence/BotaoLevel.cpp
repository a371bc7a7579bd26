#include "persistence/BotaoLevel.h"

#include "engine/reflect/Reflect.h"

void BotaoLevel::Reflect(engine::Reflector& r) {
    r.Field("levelTxtBTN", levelTxtBTN);
    r.Field("desbloqueadoBTN", desbloqueadoBTN);
    r.Field("cadeado", cadeado);
    r.Field("stars", stars);
    r.Field("litStar", litStar);
    r.Field("dimStar", dimStar);
}

void BotaoLevel::ShowStars(bool shown, int count) {
    for (size_t i = 0; i < stars.size(); ++i) {
        engine::Image* star = stars[i].Get();
        if (!star) continue;
        star->SetEnabled(shown);
        star->sprite = static_cast<int>(i) < count ? litStar : dimStar;
    }
}
