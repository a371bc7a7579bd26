#pragma once
// Registration of the advert types.

namespace engine {
class TypeRegistry;
}

/// Registers AdvertManager.
void RegisterAdsTypes(engine::TypeRegistry& registry);
