#pragma once
// Ref<T>: the one way to hold another scene object or component. It reads as empty when it holds
// nothing or when its target has been destroyed (destruction takes effect at the end of a frame).

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Life.h"

namespace engine {

template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), token_(target ? target->Life() : nullptr) {
        if (token_) token_->Retain();
    }
    Ref(const Ref& o) : ptr_(o.ptr_), token_(o.token_) {
        if (token_) token_->Retain();
    }
    Ref(Ref&& o) noexcept : ptr_(o.ptr_), token_(o.token_) {
        o.ptr_ = nullptr;
        o.token_ = nullptr;
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.Raw()), token_(o.Token()) {
        if (token_) token_->Retain();
    }
    ~Ref() {
        if (token_) token_->Release();
    }
    Ref& operator=(const Ref& o) {
        if (this != &o) {
            if (o.token_) o.token_->Retain();
            if (token_) token_->Release();
            ptr_ = o.ptr_;
            token_ = o.token_;
        }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            if (token_) token_->Release();
            ptr_ = o.ptr_;
            token_ = o.token_;
            o.ptr_ = nullptr;
            o.token_ = nullptr;
        }
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    void Reset() {
        if (token_) token_->Release();
        ptr_ = nullptr;
        token_ = nullptr;
    }
    /// The target, or nullptr when empty or destroyed.
    T* Get() const { return (token_ && token_->Alive()) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    /// The same target seen as a subclass (or sibling) type, empty when it is not one.
    template <typename U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    /// Identity: two refs are equal when they were taken from the same target (or both are null).
    template <typename U>
    bool operator==(const Ref<U>& o) const {
        return token_ == o.Token();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    // Raw access for the engine (identity and remapping); may dangle once the target is gone.
    T* Raw() const { return ptr_; }
    LifeToken* Token() const { return token_; }

  private:
    T* ptr_ = nullptr;
    LifeToken* token_ = nullptr;
};

}  // namespace engine

template <typename T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept { return std::hash<const void*>()(r.Token()); }
};
