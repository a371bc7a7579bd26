#pragma once
// Singleton<T>: the scene-singleton base of the level's managers. `Instance()` finds the active
// instance in the loaded scene (a T or a subclass) or creates one on a new object named after the
// class; a second instance destroys its own object on creation. Each T keeps its own record, in
// the current world, and a destroyed instance counts as absent.

#include <string>
#include <type_traits>

#include "engine/core/ClassField.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Enum.h"

template <typename T>
class Singleton : public engine::Component {
  public:
    /// The scene's instance: found, or created when T can be created. Null only for abstract T
    /// when the scene holds none.
    static T* Instance() {
        engine::Ref<T>& record = s_instance.Get();
        if (!record) record = engine::Ref<T>(Find());
        if (!record) {
            if constexpr (!std::is_abstract_v<T>) {
                engine::SceneObject* object = engine::World::Current().CreateObject(ShortName());
                object->AddComponent<T>();  // its OnCreate records it
            }
        }
        return record.Get();
    }
    /// The recorded instance without lookup or creation (for tests and presence checks).
    static T* Recorded() { return s_instance.Get().Get(); }

    /// The singleton step: the first instance records itself; a later one destroys its object.
    void OnCreate() override {
        engine::Ref<T>& record = s_instance.Get();
        if (record && record.Get() != this) {
            // Nothing on the doomed object starts or updates in the frame before it goes.
            Object().SetActive(false);
            engine::Destroy(&Object());
            return;
        }
        record = engine::Ref<T>(static_cast<T*>(this));
    }

    /// The class name without namespaces: the name of an object made by Instance().
    static std::string ShortName() {
        std::string name = engine::TypeNameOf<T>();
        const size_t colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }

  private:
    static T* Find() {
        // Only components whose own OnCreate has run: recording one before would make it
        // destroy itself when its OnCreate comes.
        for (T* candidate : engine::World::Current().FindObjectsOfType<T>())
            if (candidate->Created() && !candidate->DestroyRequested()) return candidate;
        return nullptr;
    }
    static inline engine::ClassField<engine::Ref<T>> s_instance;
};
