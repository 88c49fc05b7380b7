#pragma once

#include "engine/runtime/Object.h"

#include <cstddef>
#include <memory>
#include <type_traits>

namespace loom {

// A non-owning reference to an engine object (a scene object, a component, or an interface that a
// component implements). It reads as empty once the object has been destroyed, so a callback that
// outlives its object finds nothing instead of a dangling pointer. Cheap to copy (one shared count).
// Handles may be copied on any thread, but read them (Get, bool) on the main thread, where objects die.
//
//   loom::Handle<Counter> counter = obj->AddComponent<Counter>();
//   ...
//   if (counter) counter->Increment();       // safe even after Destroy(obj) has run
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    // T must be an engine object or a polymorphic type implemented by one.
    Handle(T* ptr) : ptr_(ptr) {
        if (!ptr) return;
        if constexpr (std::is_base_of_v<Object, T>) {
            token_ = static_cast<const Object*>(ptr)->Token();
        } else {
            static_assert(std::is_polymorphic_v<T>, "Handle<T> needs an engine object or a polymorphic interface");
            if (auto* object = dynamic_cast<const Object*>(ptr)) token_ = object->Token();
            else ptr_ = nullptr;
        }
    }
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Handle(const Handle<U>& other) : token_(other.token_), ptr_(other.ptr_) {}

    // The object, or nullptr once it has been destroyed.
    T* Get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // True when the handle once referred to an object (alive or not).
    bool WasSet() const { return token_ != nullptr; }
    void Reset() { token_.reset(); ptr_ = nullptr; }

    // Handle to the same object as another type (dynamic_cast); empty when it is not one.
    template <class U>
    Handle<U> As() const {
        Handle<U> out;
        if (T* p = Get()) {
            if (U* u = dynamic_cast<U*>(p)) {
                out.token_ = token_;
                out.ptr_ = u;
            }
        }
        return out;
    }

    // Identity: two handles are equal when they were made from the same object (alive or not).
    template <class U>
    bool operator==(const Handle<U>& other) const { return ptr_ == other.ptr_ && token_ == other.token_; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    template <class U>
    friend class Handle;
    std::shared_ptr<LifeToken> token_;
    T* ptr_ = nullptr;
};

}  // namespace loom
