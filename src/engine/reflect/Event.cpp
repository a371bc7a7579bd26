/*
 * Fires events: scene calls are resolved to live objects by reference, object name or type name at
 * the moment of firing, then run with their fixed argument or the event's value, and the callbacks
 * added in code follow. Invoke drives the rest, handing component calls to ResolveEventTarget and
 * calls on an object itself to CallSceneObject. Since a target is looked up just before its call,
 * an earlier call can change what a later one reaches.
 */
#include "engine/reflect/Event.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void Event::AddListener(std::function<void()> fn) {
    // Wrapped to ignore the value, so that both kinds of callback share one list and run in the
    // order added.
    listeners_.push_back([fn = std::move(fn)](const Arg&) { fn(); });
}

void Event::AddValueListener(std::function<void(const Arg&)> fn) {
    listeners_.push_back(std::move(fn));
}

namespace {

bool Matches(const Component& c, const std::string& typeName, World& world) {
    if (typeName.empty()) return true;
    if (c.Type() && c.Type()->name == typeName) return true;
    // The exact name did not match, so the type's own instance test decides; a name missing from
    // the type table matches nothing.
    const TypeInfo* t = world.Types().Find(typeName);
    return t && t->isInstance(&c);
}

Component* OnObject(SceneObject& object, const EventCall& call, World& world) {
    for (auto& c : object.Components()) {
        if (c->DestroyRequested() || !Matches(*c, call.component, world)) continue;
        if (FindMethod(*c, call.method)) return c.get();
    }
    return nullptr;
}

void CallSceneObject(SceneObject& object, const EventCall& call, const Arg& value) {
    const Arg& arg = std::holds_alternative<std::monostate>(call.arg) ? value : call.arg;
    if (call.method == "SetActive") {
        object.SetActive(ConvertArg<bool>(arg));
    } else {
        Log::Warning("Event: no method '" + call.method + "' on SceneObject '" + object.Name() + "'");
    }
}

}  // namespace

Component* ResolveEventTarget(const EventCall& call) {
    World& world = World::Current();
    if (call.target) return OnObject(*call.target, call, world);
    if (!call.objectName.empty()) {
        SceneObject* o = world.FindObject(call.objectName);
        return o ? OnObject(*o, call, world) : nullptr;
    }
    const TypeInfo* t = world.Types().Find(call.component);
    if (!t) return nullptr;
    // This search skips components on inactive objects, a check OnObject does not make for a call
    // by reference or by name.
    for (Component* c : world.AllComponents()) {
        if (!c || c->DestroyRequested() || !c->Object().ActiveInHierarchy() || !t->isInstance(c)) continue;
        if (FindMethod(*c, call.method)) return c;
    }
    return nullptr;
}

void Event::Invoke(const Arg& value) const {
    // Copies: a call may change this event or destroy its owner.
    const auto sceneCalls = calls;
    const auto listeners = listeners_;
    for (const auto& call : sceneCalls) {
        // This name addresses the object itself rather than a component, so the call bypasses
        // ResolveEventTarget.
        if (call.component == "SceneObject") {
            SceneObject* o =
                call.target
                    ? call.target.Get()
                    : (call.objectName.empty() ? nullptr : World::Current().FindObject(call.objectName));
            if (o) CallSceneObject(*o, call, value);
            continue;
        }
        Component* target = ResolveEventTarget(call);
        if (!target) {
            std::string who = call.target                ? "'" + call.target->Name() + "'"
                              : !call.objectName.empty() ? "'" + call.objectName + "'"
                                                         : call.component;
            Log::Warning("Event: no target for " + call.method + " on " + who);
            continue;
        }
        const Arg& arg = std::holds_alternative<std::monostate>(call.arg) ? value : call.arg;
        // A failing call is logged under its own component and the event's later calls still run.
        GuardHook(target, call.method.c_str(), [&] { InvokeMethod(*target, call.method, arg); });
    }
    for (const auto& fn : listeners) fn(value);
}

}  // namespace engine
