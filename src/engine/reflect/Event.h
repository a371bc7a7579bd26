#pragma once
// Event: an ordered list of calls set in a scene (target + method + optional fixed argument) and of
// callbacks added in code, invoked in order. An event that carries a value (a slider's new value,
// an input field's text) passes it to one-argument methods that have no fixed argument.
//
// A call's target is an object of the same file (by id), or a component found when the event
// fires, by its type name or by the name of its object, so that a control in a level can reach
// menus and trackers that survived from an earlier scene.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Arg.h"

namespace engine {

struct EventCall {
    Ref<SceneObject> target;  // an object of the same file, or empty
    std::string component;    // type name of the component (empty: the first that has the method)
    std::string objectName;   // find the object by name when the event fires
    std::string method;
    Arg arg;  // fixed argument; none passes the event's value
};

class Event {
  public:
    std::vector<EventCall> calls;

    void AddListener(std::function<void()> fn);
    void AddValueListener(std::function<void(const Arg&)> fn);
    /// Removes the callbacks added in code (scene calls stay).
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }
    /// Runs every scene call, then every callback, in order.
    void Invoke(const Arg& value = {}) const;

  private:
    std::vector<std::function<void(const Arg&)>> listeners_;
};

/// Finds the component an event call reaches now (nullptr with a warning when there is none).
Component* ResolveEventTarget(const EventCall& call);

}  // namespace engine
