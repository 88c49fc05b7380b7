#pragma once

#include "core/system/Type.h"

#include <memory>
#include <type_traits>
#include <typeinfo>

namespace Modules::General {

// An object of the service layer: a shared pointer to the object itself (its most derived part when the
// class is known) and its type record. Empty when `pointer` is null.
struct Object {
    std::shared_ptr<void> pointer;
    const Type* type = nullptr;

    Object() = default;
    Object(std::nullptr_t) {}
    Object(std::shared_ptr<void> p, const Type* t) : pointer(std::move(p)), type(pointer ? t : nullptr) {}

    explicit operator bool() const noexcept { return pointer != nullptr; }
    void* Get() const noexcept { return pointer.get(); }
    const Type* GetType() const noexcept { return type; }

    // True when the object can be used as `target`.
    bool Is(const Type& target) const { return pointer && target.IsAssignableFrom(*type); }
    template <class T>
    bool Is() const {
        return Is(TypeOf<T>());
    }

    // The object as a T (sharing ownership), or null when it is empty or not a T.
    template <class T>
    std::shared_ptr<T> As() const& {
        if (!pointer) return {};
        const Type& target = TypeOf<T>();
        void* p = type == &target ? pointer.get() : type->Upcast(pointer.get(), target);
        if (!p) return {};
        return std::shared_ptr<T>(pointer, static_cast<T*>(p));
    }
    template <class T>
    std::shared_ptr<T> As() && {
        if (!pointer) return {};
        const Type& target = TypeOf<T>();
        void* p = type == &target ? pointer.get() : type->Upcast(pointer.get(), target);
        if (!p) return {};
        return std::shared_ptr<T>(std::move(pointer), static_cast<T*>(p));
    }

    // Identity: the same object.
    friend bool operator==(const Object& a, const Object& b) noexcept { return a.pointer == b.pointer; }
};

// Wraps a shared object with its type record: the record of its dynamic class when that class has one
// (polymorphic classes), else the record of T.
template <class T>
Object ObjectOf(std::shared_ptr<T> p) {
    using U = std::remove_cv_t<T>;
    if (!p) return {};
    void* raw = const_cast<void*>(static_cast<const void*>(p.get()));
    if constexpr (std::is_polymorphic_v<U>) {
        const std::type_info& dynamicType = typeid(*p);
        if (dynamicType != typeid(U)) {
            const Type* t = Type::FindByCppType(dynamicType);
            if (t && t->IsAssignableTo(TypeOf<U>())) {
                void* mostDerived = const_cast<void*>(dynamic_cast<const void*>(p.get()));
                return Object(std::shared_ptr<void>(std::move(p), mostDerived), t);
            }
        }
    }
    return Object(std::shared_ptr<void>(std::move(p), raw), &TypeOf<U>());
}

// A sequence answer as a list of T (entries that are not a T come out null).
template <class T>
std::vector<std::shared_ptr<T>> ObjectListAs(const Object& sequence) {
    std::vector<std::shared_ptr<T>> out;
    if (!sequence || !sequence.type->IsArray()) return out;
    const auto& items = *static_cast<const ObjectArray*>(sequence.Get());
    out.reserve(items.size());
    for (const auto& item : items) out.push_back(item.template As<T>());
    return out;
}

}  // namespace Modules::General

#include "core/system/TypeBuilder.h"
