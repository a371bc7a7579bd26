#pragma once
// FirstOneWins<T>: the class-wide record of a component class of which one copy lives at a time.
// The first copy to claim it in its OnCreate becomes the instance; a later copy, while the
// instance lives, destroys its own object (at the end of the frame). With the scene-load option
// the instance's object survives scene loads. The record lives in the current World, so every
// world (every test) starts without an instance.
//
//   static inline engine::FirstOneWins<AdvertManager> s_instance{engine::SceneLoads::Survive};
//   void AdvertManager::OnCreate() { if (!s_instance.Claim(*this)) return; ... }

#include "engine/core/ClassField.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

/// Whether the instance's object stays when a scene is loaded.
enum class SceneLoads { Unload, Survive };

template <typename T>
class FirstOneWins {
  public:
    FirstOneWins() = default;
    explicit FirstOneWins(SceneLoads loads) : loads_(loads) {}
    FirstOneWins(const FirstOneWins&) = delete;
    FirstOneWins& operator=(const FirstOneWins&) = delete;

    /// From `self`'s OnCreate: true when `self` is now the instance (its object marked to survive
    /// loads with that option); false when another instance lives, after asking for the
    /// destruction of `self`'s object.
    bool Claim(T& self) const {
        Ref<T>& record = record_.Get();
        if (record && record.Get() != &self) {
            Destroy(&self.Object());
            return false;
        }
        record = Ref<T>(&self);
        if (loads_ == SceneLoads::Survive) self.Object().MarkSurviveLoads();
        return true;
    }
    /// From `self`'s OnDestroy: forgets `self` when it is the instance, so that lookups during
    /// the rest of the destruction already find none.
    void Release(const T& self) const {
        Ref<T>& record = record_.Get();
        if (record.Get() == &self) record = nullptr;
    }
    /// The live instance, or nullptr.
    T* Instance() const { return record_.Get().Get(); }
    /// The instance as a reference (empty when none lives).
    const Ref<T>& Get() const { return record_.Get(); }
    /// Whether `self` is the instance (false for a copy on its way out).
    bool Is(const T& self) const { return Instance() == &self; }

  private:
    ClassField<Ref<T>> record_;
    SceneLoads loads_ = SceneLoads::Unload;
};

}  // namespace engine
