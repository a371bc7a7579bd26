/*
 * Adds AdvertManager to the type registry under its class name.
 */
#include "ads/AdsTypes.h"

#include "engine/reflect/TypeRegistry.h"

#include "ads/AdvertManager.h"

void RegisterAdsTypes(engine::TypeRegistry& registry) {
    registry.Add<AdvertManager>("AdvertManager");
}
