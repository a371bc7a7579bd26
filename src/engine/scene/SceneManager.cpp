/*
 * Turns a request for a scene into a swap that the world carries out later, through
 * SetPendingSceneChange. Direct and background loads both get checked scene data from SceneLoader
 * first, so a refusal is known before anything is queued. Both end in Activate, which clears the
 * old objects, makes the new ones, records the active scene and tells subscribers. The active
 * scene and the subscriptions are kept per world, and the public SceneManager calls work on the
 * world that is current when they are made.
 */
#include "engine/scene/SceneManager.h"

#include <vector>

#include "engine/core/Ref.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

namespace {

struct Subscription {
    uint64_t id;
    bool hasSubscriber;
    Ref<Component> subscriber;
    SceneManager::SceneLoadedFn fn;
    // A subscription made without a subscriber stays until it is removed; the flag tells it apart
    // from one whose Ref has gone empty.
    bool Alive() const { return !hasSubscriber || subscriber; }
};

struct ManagerState {
    Scene active;
    std::vector<Subscription> subscriptions;
    uint64_t nextId = 1;
};

// The address serves as the slot's key, so the value does not matter.
const char kStateKey = 0;

ManagerState& StateOf(World& world) {
    auto& slot = world.ClassFieldSlot<std::shared_ptr<ManagerState>>(&kStateKey, nullptr);
    if (!slot) slot = std::make_shared<ManagerState>();
    return *slot;
}

}  // namespace

// Loads ----------------------------------------------------------------------------------------

bool SceneManager::Request(World& world, std::shared_ptr<const SceneData> scene, int buildIndex) {
    if (!scene) return false;  // the loader has said why
    World* w = &world;
    // The lambda shares ownership of the scene data, which stays alive until the swap even if the
    // loader forgets its files.
    world.SetPendingSceneChange([w, scene, buildIndex] { Activate(*w, scene, buildIndex); });
    return true;
}

void SceneManager::Activate(World& world, const std::shared_ptr<const SceneData>& scene, int buildIndex) {
    world.DestroySceneObjects();
    std::vector<SceneObject*> roots;
    roots.reserve(scene->roots.size());
    for (const auto& r : scene->roots)
        if (r) roots.push_back(r.Get());
    // The active scene is recorded after this call, so ActiveScene() still gives the previous
    // scene while the new objects are being made.
    InstantiateAll(roots);
    ManagerState& state = StateOf(world);
    state.active = {scene->name, buildIndex, scene->file};
    // Subscribers added by the new scene's OnCreate hear of this load too; copies guard against
    // subscriptions changing while they are told.
    const Scene loaded = state.active;
    const auto list = state.subscriptions;
    // A subscriber destroyed by an earlier callback is skipped, and a subscription added during
    // the loop waits for the next load.
    for (const auto& s : list) {
        if (!s.Alive()) continue;
        try {
            s.fn(loaded, LoadSceneMode::Single);
        } catch (const std::exception& e) {
            // One failing subscriber must not keep the rest from hearing of the load.
            Log::Error(std::string("A scene-loaded subscriber failed: ") + e.what());
        }
    }
    auto& subs = StateOf(world).subscriptions;
    std::erase_if(subs, [](const Subscription& s) { return !s.Alive(); });
}

bool SceneManager::LoadScene(const std::string& name) {
    World& world = World::Current();
    SceneLoader& loader = SceneLoader::Of(world);
    const int index = loader.BuildIndex(name);
    if (index < 0) {
        Log::Warning("SCENEMANAGER LoadScene: no scene named '" + name + "' in the build list");
        return false;
    }
    return Request(world, loader.Scene(name), index);
}

bool SceneManager::LoadScene(int buildIndex) {
    World& world = World::Current();
    SceneLoader& loader = SceneLoader::Of(world);
    const auto& list = loader.BuildList();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        Log::Warning("SCENEMANAGER LoadScene: no scene at build index " + std::to_string(buildIndex) +
                     " (the build list has " + std::to_string(list.size()) + ")");
        return false;
    }
    return Request(world, loader.Scene(list[buildIndex]), buildIndex);
}

bool SceneManager::LoadSceneFile(const std::string& path) {
    World& world = World::Current();
    return Request(world, SceneLoader::Of(world).SceneFromFile(path), -1);
}

bool SceneManager::LoadSceneText(const std::string& name, const std::string& text) {
    World& world = World::Current();
    return Request(world, SceneLoader::Of(world).SceneFromText(name, text), -1);
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(int buildIndex) {
    World& world = World::Current();
    SceneLoader& loader = SceneLoader::Of(world);
    const auto& list = loader.BuildList();
    auto load = std::make_shared<AsyncLoad>();
    load->world_ = &world;
    load->buildIndex_ = buildIndex;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        Log::Warning("SCENEMANAGER LoadSceneAsync: no scene at build index " + std::to_string(buildIndex) +
                     " (the build list has " + std::to_string(list.size()) + ")");
        // Being done as well as failed keeps SetAllowActivation from queueing a load that has no
        // scene.
        load->done_ = load->failed_ = true;
        return load;
    }
    load->name_ = list[buildIndex];
    load->scene_ = loader.Scene(load->name_);
    if (!load->scene_) {
        load->done_ = load->failed_ = true;
        return load;
    }
    QueueAsync(load);
    return load;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    const int index = SceneLoader::Current().BuildIndex(name);
    if (index < 0) {
        Log::Warning("SCENEMANAGER LoadSceneAsync: no scene named '" + name + "' in the build list");
        auto load = std::make_shared<AsyncLoad>();
        load->world_ = &World::Current();
        load->name_ = name;
        load->done_ = load->failed_ = true;
        return load;
    }
    return LoadSceneAsync(index);
}

// The lambda holds the handle, so the load goes ahead even if the caller drops it. A held load
// returns without a swap and uses up this request; SetAllowActivation(true) then queues a new one.
void SceneManager::QueueAsync(const std::shared_ptr<AsyncLoad>& load) {
    // Checked again when the frame ends: activation may have been held in the meantime.
    load->world_->SetPendingSceneChange([load] {
        if (load->done_ || !load->allowActivation_) return;
        // Set before Activate, so a second queued request for the same load does nothing.
        load->done_ = true;
        Activate(*load->world_, load->scene_, load->buildIndex_);
    });
}

float AsyncLoad::Progress() const {
    // The file has been read before the caller gets the handle, so there are no steps in between.
    return done_ ? 1.0f : 0.9f;
}

void AsyncLoad::SetAllowActivation(bool allow) {
    const bool was = allowActivation_;
    allowActivation_ = allow;
    // Only a change from held to allowed queues the load, so repeating true adds no request.
    // shared_from_this needs a handle owned by a shared_ptr, as LoadSceneAsync makes it.
    if (allow && !was && !done_) SceneManager::QueueAsync(shared_from_this());
}

// Queries --------------------------------------------------------------------------------------

bool SceneManager::CanLoad(const std::string& name) {
    return SceneLoader::Current().BuildIndex(name) >= 0;
}

int SceneManager::SceneCount() {
    return static_cast<int>(SceneLoader::Current().BuildList().size());
}

std::string SceneManager::SceneNameAt(int buildIndex) {
    const auto& list = SceneLoader::Current().BuildList();
    return buildIndex >= 0 && buildIndex < static_cast<int>(list.size()) ? list[buildIndex] : "";
}

Scene SceneManager::ActiveScene() {
    return StateOf(World::Current()).active;
}

uint64_t SceneManager::SubscribeSceneLoaded(Component* subscriber, SceneLoadedFn fn) {
    ManagerState& state = StateOf(World::Current());
    auto& subs = state.subscriptions;
    std::erase_if(subs, [](const Subscription& s) { return !s.Alive(); });
    // Ids start at 1 and are counted per world, so Unsubscribe needs the same world to be current.
    const uint64_t id = state.nextId++;
    subs.push_back({id, subscriber != nullptr, Ref<Component>(subscriber), std::move(fn)});
    return id;
}

void SceneManager::Unsubscribe(uint64_t subscription) {
    std::erase_if(StateOf(World::Current()).subscriptions,
                  [subscription](const Subscription& s) { return s.id == subscription; });
}

void SceneManager::Quit() {
    World::Current().Quit();
}

}  // namespace engine
