/*
 * Reads the advert settings from JSON and gives a world its advertising service on first request.
 * Settings start from their defaults and are overwritten key by key, so a bad entry costs a
 * warning and that one value rather than the whole file. The same file also delivers the closed
 * notification of interstitials, in a way that lets handlers replace the advert that is calling
 * them.
 */
#include "engine/platform/AdService.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/HouseAdService.h"
#include "engine/platform/Json.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

namespace {

using Json = nlohmann::json;

void Warn(const std::string& source, const std::string& what) {
    Log::Warning("ADS " + source + ": " + what);
}

// Reads one key of `object` into `out` when it holds the right kind; warns and keeps `out` when not.
template <typename T>
void Read(const Json& object, const char* key, T& out, const std::string& source, const std::string& where) {
    auto it = object.find(key);
    // A missing key is silent here; Parse itself warns about the unit identifiers it needs.
    if (it == object.end()) return;
    bool ok = false;
    // The kind is checked before the conversion because get would throw on a mismatch. An int
    // setting refuses 2.5, and the remaining numeric kind accepts whole numbers but refuses
    // negative ones, so a loadDelay of -1 keeps its default.
    if constexpr (std::is_same_v<T, std::string>) {
        ok = it->is_string();
    } else if constexpr (std::is_same_v<T, int>) {
        ok = it->is_number_integer();
    } else {
        ok = it->is_number() && it->template get<double>() >= 0;
    }
    if (!ok) {
        Warn(source, "'" + where + key + "' holds an invalid value (kept " + Json(out).dump() + ")");
        return;
    }
    out = it->template get<T>();
}

void WarnUnknownKeys(const Json& object, std::initializer_list<const char*> known, const std::string& source,
                     const std::string& where) {
    // Catches misspelt keys, which would otherwise leave a default in place without a word. A
    // setting added to Parse must also be added to the list passed here.
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool found = false;
        for (const char* k : known) found = found || it.key() == k;
        if (!found) Warn(source, "unknown key '" + where + it.key() + "' (ignored)");
    }
}

}  // namespace

std::string AdConfig::DefaultPath() {
    return SceneLoader::DefaultAssetsRoot() + "/ads.json";
}

AdConfig AdConfig::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Returning the defaults directly leaves both unit identifiers empty and gives one warning,
    // without Parse's further ones about each missing identifier.
    if (!in) {
        Warn(path, "cannot be read; no adverts will load");
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

// Problems in the text become warnings and a usable config; a failure at the top level returns the
// untouched defaults.
AdConfig AdConfig::Parse(const std::string& text, const std::string& source) {
    AdConfig config;
    Json root;
    try {
        root = ParseJson(text);
    } catch (const JsonError& e) {
        Warn(source, "is not JSON (" + e.detail() + "); no adverts will load");
        return config;
    }
    if (!root.is_object()) {
        Warn(source, "must hold a JSON object; no adverts will load");
        return config;
    }
    WarnUnknownKeys(root, {"bannerUnitId", "interstitialUnitId", "house"}, source, "");
    Read(root, "bannerUnitId", config.bannerUnitId, source, "");
    Read(root, "interstitialUnitId", config.interstitialUnitId, source, "");
    // Tests the value rather than the key, so an absent, wrongly typed or empty identifier gets
    // this warning.
    if (config.bannerUnitId.empty()) Warn(source, "no 'bannerUnitId'; the banner will not load");
    if (config.interstitialUnitId.empty())
        Warn(source, "no 'interstitialUnitId'; interstitial adverts will not load");
    // The house section is optional: leaving it out keeps the default texts, delay and sorting
    // order without a warning.
    if (auto house = root.find("house"); house != root.end()) {
        if (!house->is_object()) {
            Warn(source, "'house' must be an object (ignored)");
        } else {
            WarnUnknownKeys(
                *house, {"loadDelay", "sortingOrder", "bannerText", "interstitialTitle", "interstitialText"},
                source, "house.");
            Read(*house, "loadDelay", config.loadDelay, source, "house.");
            Read(*house, "sortingOrder", config.sortingOrder, source, "house.");
            Read(*house, "bannerText", config.bannerText, source, "house.");
            Read(*house, "interstitialTitle", config.interstitialTitle, source, "house.");
            Read(*house, "interstitialText", config.interstitialText, source, "house.");
        }
    }
    return config;
}

void InterstitialAd::NotifyClosed() {
    // A handler may drop the last hold on this advert (a fresh one replaces it): keep it alive,
    // and run a copy of the list.
    std::shared_ptr<InterstitialAd> self;
    // shared_from_this throws when no shared_ptr owns the advert. The handlers then still run, but
    // nothing here keeps the advert alive for them.
    try {
        self = shared_from_this();
    } catch (const std::bad_weak_ptr&) {
    }
    // With the copy, a handler registered during the notification does not run in this round, and
    // growing the member list cannot disturb the loop.
    const auto handlers = closedHandlers_;
    for (const auto& handler : handlers) handler(*this, AdEventArgs{});
}

// The config file is read just when no service exists yet, so a test or adapter must call Install
// before the first use of Of to take its place.
AdService& AdService::Of(World& world) {
    if (auto* service = world.GetSystem<AdService>()) return *service;
    const std::string path = SceneLoader::Of(world).AssetsRoot() + "/ads.json";
    return Install(world, std::make_unique<HouseAdService>(world, AdConfig::Load(path)));
}

// The first service wins. A later one is destroyed when this call returns, and the caller gets the
// existing service, so use the returned reference rather than a pointer kept from before.
AdService& AdService::Install(World& world, std::unique_ptr<AdService> service) {
    if (auto* existing = world.GetSystem<AdService>()) {
        Log::Warning("ADS an advertising service is already installed; the new one is ignored");
        return *existing;
    }
    return *world.AddSystem(std::move(service));
}

}  // namespace engine
