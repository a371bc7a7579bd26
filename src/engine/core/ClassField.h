#pragma once
// ClassField<T>: a class-wide (static) field of a game class whose value lives in the current
// World, so that every new world (every test) starts from the field's initial value.
//
//   static inline engine::ClassField<engine::Ref<engine::SceneObject>> ActiveBooster;

#include "engine/core/World.h"

namespace engine {

template <typename T>
class ClassField {
  public:
    ClassField() = default;
    explicit ClassField(T initial) : initial_(std::move(initial)) {}
    ClassField(const ClassField&) = delete;
    ClassField& operator=(const ClassField&) = delete;

    T& Get() const {
        World& w = World::Current();
        if (w.Serial() != serial_) {
            slot_ = &w.ClassFieldSlot<T>(this, initial_);
            serial_ = w.Serial();
        }
        return *slot_;
    }
    operator T&() const { return Get(); }
    T* operator->() const { return &Get(); }
    ClassField& operator=(const T& value) {
        Get() = value;
        return *this;
    }

  private:
    T initial_{};
    mutable uint64_t serial_ = 0;
    mutable T* slot_ = nullptr;
};

}  // namespace engine
