#include "game/Match3Types.h"

#include "engine/reflect/TypeRegistry.h"

#include "ads/AdsTypes.h"
#include "board/BoardTypes.h"
#include "game/GameTypes.h"
#include "menus/MenusTypes.h"
#include "persistence/PersistenceTypes.h"
#include "presentation/PresentationTypes.h"
#include "sample/SampleTypes.h"

// One line per subsystem, added as the subsystem's folder gains its register function.
void RegisterMatch3Types(engine::TypeRegistry& registry) {
    RegisterBoardTypes(registry);
    RegisterGameTypes(registry);
    RegisterPresentationTypes(registry);
    RegisterMenusTypes(registry);
    RegisterAdsTypes(registry);
    RegisterPersistenceTypes(registry);
    RegisterSampleTypes(registry);
}
