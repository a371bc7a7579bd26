/*
 * Carries out the parts of a component that depend on its object and world. Switching it on or off
 * runs the enable hooks here, while starts, delayed calls, routines and destruction are handed to
 * the World or its Scheduler. The world is reached through object_, so these calls need a
 * component that is already attached.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/RoutineState.h"

namespace engine {

Component::~Component() {
    // Kill must come first: once released, the token is no longer this component's to touch.
    life_->Kill();
    life_->Release();
}

World& Component::GetWorld() const {
    return object_->GetWorld();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    World& w = GetWorld();
    if (!enabled) {
        // enableCalled_ pairs the hooks: OnDisable runs only after an OnEnable. It changes before
        // the hook runs, so a hook that calls SetEnabled again sees the new state.
        if (enableCalled_) {
            enableCalled_ = false;
            GuardHook(this, "OnDisable", [this] { OnDisable(); });
        }
    } else if (created_ && object_->ActiveInHierarchy() && !destroyRequested_) {
        if (!enableCalled_) {
            enableCalled_ = true;
            GuardHook(this, "OnEnable", [this] { OnEnable(); });
        }
        w.QueueStart(this);
    }
}

void Component::SetUpdateIdle(bool idle) {
    if (updateIdle_ == idle) return;
    updateIdle_ = idle;
    // Before the component is registered (on attach) only the flag is set.
    if (order_ != 0) GetWorld().UpdateIdleChanged(this);
}

bool Component::DestroyRequested() const {
    return destroyRequested_ || object_->DestroyRequested();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyRequested_ && object_->ActiveInHierarchy();
}

const std::string& Component::TypeName() const {
    if (type_) return type_->name;
    // For an unregistered type the returned reference holds only until the next such call on this
    // thread; copy it to keep it.
    static thread_local std::string name;
    name = detail::Demangle(typeid(*this).name());
    return name;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!object_->ActiveInHierarchy() || destroyRequested_ || object_->IsTemplate()) {
        Log::Warning("Routine of " + TypeName() + " on '" + object_->Name() +
                     "' not started: the object is inactive");
        return {};
    }
    return GetWorld().GetScheduler().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    // An empty handle, or a routine owned by another component, is ignored.
    if (handle.State() && handle.State()->owner == this) GetWorld().GetScheduler().Stop(handle.State());
}

void Component::StopAllRoutines() {
    // Looping over a copy keeps the iteration valid if stopping changes routines_; Retain holds
    // each state through its own Stop.
    auto copy = routines_;
    for (RoutineState* s : copy) {
        s->Retain();
        GetWorld().GetScheduler().Stop(s);
        s->Release();
    }
}

void Component::Invoke(const std::string& method, float delay) {
    // Checked now, so that a wrong name is reported at the call and not after the delay.
    if (!FindMethod(*this, method)) {
        Log::Warning("Invoke: " + TypeName() + " has no method '" + method + "'");
        return;
    }
    GetWorld().InvokeLater(
        this, [this, method] { InvokeMethod(*this, method); }, delay);
}

void Component::InvokeLater(std::function<void()> fn, float delay) {
    GetWorld().InvokeLater(this, std::move(fn), delay);
}

void Destroy(SceneObject* object, float delay) {
    if (object) object->GetWorld().Destroy(object, delay);
}

void Destroy(Component* component, float delay) {
    if (component) component->GetWorld().Destroy(component, delay);
}

}  // namespace engine
