#pragma once
// Registration of the advert types.

#include "engine/reflect/TypeRegistry.h"

/// Registers AdvertManager.
void RegisterAdsTypes(engine::TypeRegistry& registry);
