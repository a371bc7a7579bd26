#pragma once
// Assets: named, shared resources (sprites, audio clips, materials, fonts, data assets) that
// components refer to by name. Each kind has a loader that makes an asset the first time its name
// is asked for; a name no loader knows is missing (the scene loader reports it).

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace engine {

/// Base of every asset kind.
class Asset {
  public:
    virtual ~Asset() = default;
    std::string name;
};

/// An asset reference field: shared, compared by identity ("the very same sprite").
template <typename T>
using AssetRef = std::shared_ptr<T>;

class Assets {
  public:
    using Loader = std::function<std::shared_ptr<Asset>(const std::string& name)>;

    /// Registers how assets of kind T are made from a name.
    template <typename T>
    void SetLoader(Loader loader) {
        loaders_[std::type_index(typeid(T))] = std::move(loader);
    }
    /// Adds a ready-made asset under its name.
    template <typename T>
    std::shared_ptr<T> Add(std::shared_ptr<T> asset) {
        cache_[{std::type_index(typeid(T)), asset->name}] = asset;
        return asset;
    }
    /// The asset of kind T with this name, made on first use; nullptr when no loader knows it.
    template <typename T>
    std::shared_ptr<T> Get(const std::string& name) {
        return std::dynamic_pointer_cast<T>(Get(std::type_index(typeid(T)), name));
    }
    std::shared_ptr<Asset> Get(std::type_index kind, const std::string& name);
    void Clear() { cache_.clear(); }
    /// Every cached asset of a kind (for pre-loading and tools).
    template <typename T>
    void ForEach(const std::function<void(T&)>& fn) {
        for (auto& [key, a] : cache_)
            if (key.first == std::type_index(typeid(T)))
                if (auto* t = dynamic_cast<T*>(a.get())) fn(*t);
    }

  private:
    struct KeyHash {
        size_t operator()(const std::pair<std::type_index, std::string>& k) const {
            return k.first.hash_code() ^ (std::hash<std::string>()(k.second) * 31);
        }
    };
    std::unordered_map<std::type_index, Loader> loaders_;
    std::unordered_map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>, KeyHash> cache_;
};

}  // namespace engine
