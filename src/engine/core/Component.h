#pragma once
// Component: the base of every behaviour attached to a scene object. The engine calls its hooks
// at fixed moments of the frame (see World); routines started on it end with it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Life.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

namespace engine {

class SceneObject;
class World;
class Reflector;
class Collider2D;
struct TypeInfo;

/// A pointer event as components receive it: where the pointer is on the screen (pixels of the
/// screen, Screen::Width() x Screen::Height(), from the bottom-left corner) and in the world (on
/// the z = 0 plane of the main camera); `delta` is the screen movement since the last event.
struct PointerEvent {
    Vec2 screenPosition;
    Vec2 worldPosition;
    Vec2 delta;
    int pointerId = 0;
};

/// Lists components that must stand on the same object; adding the owner adds them first.
template <typename... Ts>
struct RequiredComponents;

class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    // Hooks, named after the moment they run at. -----------------------------------------------
    /// When the object is created or first becomes active (once).
    virtual void OnCreate() {}
    /// Once, before the component's first frame, while active and enabled.
    virtual void OnStart() {}
    /// Every frame while active and enabled.
    virtual void OnUpdate() {}
    /// Whenever the component becomes active and enabled.
    virtual void OnEnable() {}
    /// Whenever it stops being active and enabled.
    virtual void OnDisable() {}
    /// When it is destroyed (only if OnCreate ran).
    virtual void OnDestroy() {}
    // Pointer hooks (delivered by ui/EventSystem). The base versions only note that they were not
    // overridden, so that an event on a user-interface element with no handler of its own goes on
    // to the nearest parent that has one.
    /// Pointer pressed on this object, entering it while pressed, released after a press on it.
    virtual void OnPointerDown(const PointerEvent&) { hookIgnored_ = true; }
    virtual void OnPointerEnter(const PointerEvent&) { hookIgnored_ = true; }
    virtual void OnPointerUp(const PointerEvent&) { hookIgnored_ = true; }
    /// A press and a release on this same user-interface element.
    virtual void OnPointerClick(const PointerEvent&) { hookIgnored_ = true; }
    /// Drag of a user-interface element that began on this object.
    virtual void OnBeginDrag(const PointerEvent&) { hookIgnored_ = true; }
    virtual void OnDrag(const PointerEvent&) { hookIgnored_ = true; }
    virtual void OnEndDrag(const PointerEvent&) { hookIgnored_ = true; }
    /// Another collider entered a trigger volume of this object.
    virtual void OnTriggerEnter(Collider2D&) {}
    /// Lists the scene-set fields and the scene-control methods (see reflect/Reflect.h).
    virtual void Reflect(Reflector&) {}
    /// Engine-internal: the component has just been attached to its object (before OnCreate).
    virtual void OnAttach() {}

    // Access. --------------------------------------------------------------------------------
    SceneObject& Object() const { return *object_; }
    World& GetWorld() const;
    LifeToken* Life() const { return life_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    /// The registered type name (or the C++ name for unregistered test types).
    const std::string& TypeName() const;
    const TypeInfo* Type() const { return type_; }
    uint64_t CreationOrder() const { return order_; }
    /// Engine-internal: the world's number of this component's C++ type (UINT32_MAX before it
    /// is attached), which lookups by type key their answers on.
    uint32_t Kind() const { return kind_; }
    bool Created() const { return created_; }
    bool Started() const { return started_; }
    /// Destroy() was asked for this component or its object.
    bool DestroyRequested() const;

    template <typename T>
    T* GetComponent() const;

    // Routines and delayed calls. --------------------------------------------------------------
    /// Starts a routine on this component; its first step runs inside this call. Routines end
    /// with the component and when its object is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();
    /// Calls a reflected method of this component by name after `delay` seconds of scaled time.
    void Invoke(const std::string& method, float delay);
    /// Calls `fn` after `delay` seconds of scaled time, unless the component is destroyed first.
    void InvokeLater(std::function<void()> fn, float delay);

  protected:
    /// For a component whose OnUpdate has nothing to do for a while (a graphic that is not
    /// fading): while idle it is left out of the frame's update pass, and SetUpdateIdle(false)
    /// puts it back at its place in creation order, so it is updated exactly when it would have
    /// been (in this very pass when asked before its turn). Only for an OnUpdate that does nothing
    /// at all while idle.
    void SetUpdateIdle(bool idle);
    bool UpdateIdle() const { return updateIdle_; }

  private:
    friend class SceneObject;
    friend class World;
    friend class Scheduler;
    friend class EventSystem;

    SceneObject* object_ = nullptr;
    LifeToken* life_ = LifeToken::Create();
    const TypeInfo* type_ = nullptr;
    uint32_t kind_ = UINT32_MAX;  // the world's number of its C++ type (World::KindOf)
    uint64_t order_ = 0;
    size_t indexAll_ = SIZE_MAX;
    size_t indexUpdate_ = SIZE_MAX;
    bool enabled_ = true;
    bool created_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool pendingStart_ = false;
    bool wantsUpdate_ = false;
    bool updateIdle_ = false;  // left out of the update pass (SetUpdateIdle)
    bool destroyRequested_ = false;
    bool inBatch_ = false;
    bool hookIgnored_ = false;  // set by a base pointer hook (see EventSystem)
    std::vector<RoutineState*> routines_;
};

/// Stops a whole object or one component at the end of this frame (or after `delay` seconds).
void Destroy(SceneObject* object, float delay = 0);
void Destroy(Component* component, float delay = 0);

}  // namespace engine
