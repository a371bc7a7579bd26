#pragma once
// World: owns every scene object, template and asset of a running game and runs the frame loop.
//
// One frame (Step), in order:
//   1. input events are delivered (systems' OnInput);
//   2. components created or activated since the last frame get OnStart, in creation order;
//   3. OnUpdate of every active, enabled component, in creation order;
//   4. routines whose waits are over resume, first in first out; delayed calls run;
//   5. physics triggers (systems' OnPhysics);
//   6. everything whose destruction was asked for is destroyed;
//   7. a pending scene change takes effect.
// The world does not draw: after Step returns, the front end that runs the loop (the app, or a
// test with an offscreen renderer) draws the world as it stands.

#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/routine/Scheduler.h"

namespace engine {

class TypeRegistry;
class Assets;

/// What World::Destroy takes: a scene object or a component (a derived component goes in as
/// Component*, as engine::Destroy passes it).
template <typename T>
concept Destroyable = std::same_as<T, SceneObject> || std::same_as<T, Component>;

/// A platform part that takes part in the frame (input delivery, physics) or lives as long as the
/// world (the advertising service).
class System {
  public:
    virtual ~System() = default;
    /// Step 1 of the frame.
    virtual void OnInput(World&) {}
    /// Step 5 of the frame.
    virtual void OnPhysics(World&) {}
    /// Called before a component is freed, so systems can drop what they hold of it.
    virtual void OnComponentDestroyed(Component&) {}
};

class World {
  public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    /// The world that static game code (singletons, Time, Random, Log) talks to.
    static World& Current();
    static World* CurrentOrNull();
    void MakeCurrent();
    /// A number unique to this world for the whole run (never reused).
    uint64_t Serial() const { return serial_; }

    // Objects. ---------------------------------------------------------------------------------
    /// Creates an active object at the scene root (or under `parent`, at local position 0).
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Creates a template object: outside every scene, it never starts or updates.
    SceneObject* CreateTemplateObject(std::string name, SceneObject* parent = nullptr);
    /// Destroys a scene object (with its children and components) or one component: at the end
    /// of the frame, or after `delay` seconds (scaled).
    template <Destroyable T>
    void Destroy(T* target, float delay = 0);
    /// Destroys at once every scene object that does not survive scene loads (scene changes).
    void DestroySceneObjects();

    /// While a batch is open, new components do not get OnCreate; closing the outermost batch
    /// runs OnCreate and OnEnable for them in creation order (scene loads, Instantiate).
    void BeginBatch();
    void EndBatch();

    /// Changes whenever a component is added or removed or an object changes parent: answers
    /// that depend only on the hierarchy and its components can be kept while it stays the same.
    uint64_t StructureGeneration() const { return componentGeneration_ + hierarchyGeneration_; }

    // Lookup (templates are never found). -------------------------------------------------------
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& [c, t] : ComponentsOfType<T>())
            if (!c->destroyRequested_ && (includeInactive || c->object_->activeInHierarchy_))
                return static_cast<T*>(t);
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& [c, t] : ComponentsOfType<T>())
            if (!c->destroyRequested_ && (includeInactive || c->object_->activeInHierarchy_))
                out.push_back(static_cast<T*>(t));
        return out;
    }
    /// The first active object with this name, in creation order.
    SceneObject* FindObject(const std::string& name) const;
    /// The first active object with this tag.
    SceneObject* FindWithTag(const std::string& tag) const;
    std::vector<SceneObject*> FindAllWithTag(const std::string& tag) const;
    /// Live (not template) objects, in creation order; entries may be null until the frame ends.
    const std::vector<SceneObject*>& Objects() const { return objects_; }
    /// Number of live scene objects (not templates).
    size_t ObjectCount() const { return objectCount_; }
    /// Live components in creation order; entries may be null until the frame ends.
    const std::vector<Component*>& AllComponents() const { return components_; }

    // The frame. --------------------------------------------------------------------------------
    /// Runs one frame with the given real frame time (capped at 0.1 s, then scaled).
    void Step(float realFrameTime);
    /// Steps `frames` frames of `frameTime` seconds each.
    void StepFrames(int frames, float frameTime);
    /// Runs `apply` at step 7 of this frame (a later request replaces an earlier one).
    void SetPendingSceneChange(std::function<void()> apply);
    bool HasPendingSceneChange() const { return static_cast<bool>(pendingSceneChange_); }
    /// Whether the last frame replaced the scene. Its objects have not had their first activation
    /// yet, so a window does not show that frame (the next one follows at once: a wake-up is due).
    bool SceneChangedLastStep() const { return sceneChangedLastStep_; }
    /// Calls `fn` after `delay` seconds (scaled, or real) unless `owner` is destroyed first.
    void InvokeLater(Component* owner, std::function<void()> fn, float delay, bool realTime = false);

    // Pacing: a window draws only when the picture changes and, while nothing moves, sleeps until
    // the next event or wake-up (FramePacer). --------------------------------------------------
    /// Real seconds from the end of the last frame until the earliest due timed wait of a routine,
    /// delayed call or wake-up asked for in that frame; infinity when there is none. Routines that
    /// wait for the next frame poll a state and do not count; at time scale 0 scaled waits never
    /// come due.
    double SecondsToNextWakeUp() const;
    /// Asked during a frame by a component that changes the picture after `realSeconds` without
    /// any other cause (a timer counted in its update); holds until the end of the next frame.
    void WakeUpWithin(double realSeconds);
    /// Asked during a frame by a component that changes the picture in every frame (a fade,
    /// particles in flight): the window keeps stepping at its frame rate.
    void KeepAnimating() { animating_ = true; }
    /// Whether a component asked to keep animating during the last frame.
    bool Animating() const { return animatedLastFrame_; }

    /// Asks the application to quit (the app loop ends after this frame).
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Parts. ------------------------------------------------------------------------------------
    Clock& GetClock() { return clock_; }
    const Clock& GetClock() const { return clock_; }
    RandomSource& GetRandom() { return random_; }
    LogSink& Logs() { return logs_; }
    Scheduler& GetScheduler() { return scheduler_; }
    TypeRegistry& Types() { return *types_; }
    Assets& GetAssets() { return *assets_; }

    template <typename T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systems_.push_back(std::move(system));
        return raw;
    }
    template <typename T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    /// Storage of a class-wide field for this world (see ClassField.h).
    template <typename T>
    T& ClassFieldSlot(const void* key, const T& initial) {
        auto& slot = classFields_[key];
        if (!slot) slot = std::make_unique<Slot<T>>(initial);
        return static_cast<Slot<T>*>(slot.get())->value;
    }

  private:
    friend class SceneObject;
    friend class Component;

    // Lookup by type keeps, per type asked for (by its detail::LookupSlot), the components of
    // that type (subclasses too) in creation order. A list is made once, then kept true as
    // components come and go: a removed component leaves the lists of the types its kind is known
    // to be of (ForgetInLookups), and the components made since a list was last asked for (always
    // at the end of all components) are looked at when it is asked for again.
    using TypedList = std::vector<std::pair<Component*, void*>>;  // component, as the type asked for
    struct TypeCache {
        bool made = false;
        uint64_t seenUpTo = 0;  // components of a lower creation order have been looked at
        TypedList items;
    };
    TypeCache& CacheOfSlot(size_t slot) const {
        if (slot >= typeCaches_.size()) typeCaches_.resize(slot + 1);
        if (!typeCaches_[slot]) typeCaches_[slot] = std::make_unique<TypeCache>();
        return *typeCaches_[slot];
    }
    template <typename T>
    const TypedList& ComponentsOfType() const {
        TypeCache& cache = CacheOfSlot(detail::LookupSlot<std::remove_cv_t<T>>());
        if (!cache.made || cache.seenUpTo != nextComponentOrder_) {
            size_t from = 0;
            if (cache.made) {
                // Back from the end over the components made since (and entries already gone).
                from = components_.size();
                while (from > 0 &&
                       (!components_[from - 1] || components_[from - 1]->order_ >= cache.seenUpTo))
                    --from;
            } else {
                cache.items.clear();
            }
            for (size_t i = from; i < components_.size(); ++i)
                if (Component* c = components_[i])
                    if (T* t = detail::ComponentAs<T>(kindAnswers_, c))
                        cache.items.emplace_back(c, static_cast<void*>(t));
            cache.made = true;
            cache.seenUpTo = nextComponentOrder_;
        }
        return cache.items;
    }
    /// Takes an updater out of the update pass or puts it back in order (Component::SetUpdateIdle).
    void UpdateIdleChanged(Component* c);
    /// Takes a component that is leaving the world out of the lookup lists.
    void ForgetInLookups(Component* c);
    /// The world's number of a component's C++ type (numbered as first met).
    uint32_t KindOf(const std::type_info& type);

    struct SlotBase {
        virtual ~SlotBase() = default;
    };
    template <typename T>
    struct Slot : SlotBase {
        explicit Slot(const T& v) : value(v) {}
        T value;
    };
    struct DelayedCall {
        Component* owner;
        LifeToken* ownerLife;
        std::function<void()> fn;
        double due;
        int64_t frame;
        bool realTime;
    };

    SceneObject* NewObject(std::string name, SceneObject* parent, bool isTemplate);
    void RegisterComponent(Component* c);
    void RunCreate(Component* c);
    void Activate(SceneObject* root);
    void Deactivate(SceneObject* root);
    void QueueStart(Component* c);
    void RunStarts();
    void RunUpdates();
    void RunDelayedCalls();
    void RunDestructions();
    void DestroyNow(SceneObject* object);
    void DestroyComponentNow(Component* c);
    void Compact();

    uint64_t serial_;
    World* previous_ = nullptr;
    Clock clock_;
    RandomSource random_;
    LogSink logs_;
    Scheduler scheduler_;
    std::unique_ptr<TypeRegistry> types_;
    std::unique_ptr<Assets> assets_;
    std::vector<std::unique_ptr<System>> systems_;

    std::vector<SceneObject*> objects_;    // scene objects (owned), creation order
    std::vector<SceneObject*> templates_;  // template objects (owned)
    std::vector<Component*> components_;   // scene components, creation order
    std::vector<Component*> updaters_;     // those that override OnUpdate and are not idle
    // The update pass in progress: its place in updaters_, its end, and the creation order from
    // which components were made during the pass (UpdateIdleChanged keeps the pass in step).
    size_t updateCursor_ = 0, updateEnd_ = 0;
    uint64_t updatePassOrder_ = 0, updateRunning_ = 0;  // and the running updater's creation order
    bool inUpdatePass_ = false;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> batchCreated_;
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<DelayedCall> delayed_;
    std::vector<DelayedCall> delayedPass_;  // scratch for RunDelayedCalls: the calls looked at
    std::vector<DelayedCall> delayedKeep_;  // scratch for RunDelayedCalls: the calls not yet due
    bool inDelayedPass_ = false;            // RunDelayedCalls is running
    std::unordered_map<const void*, std::unique_ptr<SlotBase>> classFields_;
    std::function<void()> pendingSceneChange_;
    mutable std::vector<std::unique_ptr<TypeCache>> typeCaches_;  // by lookup slot; entries stay put
    std::unordered_map<std::type_index, uint32_t> kinds_;
    mutable detail::KindAnswers kindAnswers_;
    uint64_t componentGeneration_ = 1;
    uint64_t hierarchyGeneration_ = 0;  // reparentings
    size_t objectCount_ = 0;
    uint64_t nextObjectId_ = 1;
    uint64_t nextComponentOrder_ = 1;
    int batchDepth_ = 0;
    bool needsCompact_ = false;
    bool quitRequested_ = false;
    bool tearingDown_ = false;
    bool animating_ = false, animatedLastFrame_ = false;
    bool sceneChangedLastStep_ = false;
    // Unscaled clock totals of the asked-for wake-up; infinity when none.
    double wakeUpAt_ = std::numeric_limits<double>::infinity(), wakeUpAsked_ = wakeUpAt_;
};

/// Logs the error line of a hook that failed: the component's type and object, the hook, and the
/// exception's text when there is one (`what` may be null).
void LogHookFailure(const Component& c, const char* hook, const char* what);

/// Runs a hook of a component, logging an escaping exception with the component's type and object.
template <typename Fn>
void GuardHook(Component* c, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        LogHookFailure(*c, hook, e.what());
    } catch (...) {
        LogHookFailure(*c, hook, nullptr);
    }
}

}  // namespace engine
