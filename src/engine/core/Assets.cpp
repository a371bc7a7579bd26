/*
 * Looks an asset up by kind and name and runs the kind's loader on a miss; a null result isn't
 * cached, so the next request tries again.
 */
#include "engine/core/Assets.h"

namespace engine {

std::shared_ptr<Asset> Assets::Get(std::type_index kind, const std::string& name) {
    auto key = std::make_pair(kind, name);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto loader = loaders_.find(kind);
    if (loader == loaders_.end()) return nullptr;
    auto asset = loader->second(name);
    if (asset) {
        asset->name = name;
        cache_[key] = asset;
    }
    return asset;
}

}  // namespace engine
