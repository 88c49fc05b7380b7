#pragma once

// Members of a class by name (see MemberRegistry.h for how a class declares them). The lookup finds
// instance members, public or not, when an object is given, and static members, public or not, when
// none is; it searches the class, then its base classes. The object is given as a pointer to an object
// of exactly the class `type` describes.

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "core/helpers/Reflection/MemberRegistry.h"

namespace Modules::General::Reflection {

struct ReflectionHelper {
    static constexpr const char* kBindFailure =
        "Cannot bind to the target method because its signature or security transparency is not compatible with "
        "that of the delegate type.";

    // Null when the class is null or has no such member.
    static const PropertyInfo* GetPropertyInfo(const Type* type, const void* object, std::string_view name);
    static const FieldInfo* GetFieldInfo(const Type* type, const void* object, std::string_view name);

    // The value as a T; empty when there is no such member or the value is empty; InvalidCastException
    // for a value of another type.
    template <class T>
    static std::optional<T> GetPropertyValue(const Type* type, const void* object, std::string_view name) {
        const PropertyInfo* property = GetPropertyInfo(type, object, name);
        if (property == nullptr || !property->GetValue) return std::nullopt;
        return Unbox<T>(property->GetValue(Target(type, object, *property)));
    }
    // Sets the property when it exists (and can be written); nothing otherwise.
    static void SetPropertyValue(const Type* type, void* object, std::string_view name, const Object& value);

    template <class T>
    static std::optional<T> GetFieldValue(const Type* type, const void* object, std::string_view name) {
        const FieldInfo* field = GetFieldInfo(type, object, name);
        if (field == nullptr) return std::nullopt;
        return Unbox<T>(field->GetValue(Target(type, object, *field)));
    }
    static void SetFieldValue(const Type* type, void* object, std::string_view name, const Object& value);

    // A reader / writer of the named property bound to the object. When the property is missing or not of
    // type T: ArgumentException with throwOnBindFailure, else an empty function.
    template <class T>
    static std::function<T()> CreateDelegateToPropertyGet(const Type* type, const void* object, std::string_view name,
                                                          bool throwOnBindFailure) {
        const PropertyInfo* property = GetPropertyInfo(type, object, name);
        if (property == nullptr || !property->GetValue || property->PropertyType != &MemberType<T>()) {
            return BindFailure<std::function<T()>>(throwOnBindFailure);
        }
        const void* target = Target(type, object, *property);
        return [property, target]() { return MemberBoxing<T>::Unbox(property->GetValue(target)); };
    }
    template <class T>
    static std::function<void(T)> CreateDelegateToPropertySet(const Type* type, void* object, std::string_view name,
                                                              bool throwOnBindFailure) {
        const PropertyInfo* property = GetPropertyInfo(type, object, name);
        if (property == nullptr || !property->SetValue || property->PropertyType != &MemberType<T>()) {
            return BindFailure<std::function<void(T)>>(throwOnBindFailure);
        }
        void* target = const_cast<void*>(Target(type, object, *property));
        return [property, target](T value) { property->SetValue(target, MemberBoxing<T>::Box(value)); };
    }

    // The method of that name found with the flags whose signature is exactly R(A...), bound to the
    // instance (ignored for a static method); the failure rule as above.
    template <class Signature>
    static std::function<Signature> CreateDelegateToMethod(const Type* type, std::string_view methodName, BindingFlags flags,
                                                           bool throwOnBindFailure, void* instance) {
        return MethodDelegate<Signature>::Make(type, methodName, flags, throwOnBindFailure, instance);
    }

    // The method found with the flags, called as a static method with its arguments in order; an empty
    // function when there is none.
    static std::function<Object(std::span<const Object>)> CreateDelegateToMethod(const Type* type, std::string_view methodName,
                                                                               BindingFlags flags);

    // The first method of that name on the class or its bases that the flags find.
    static const MethodInfo* FindMethod(const Type* type, std::string_view name, BindingFlags flags);

private:
    template <class T>
    static std::optional<T> Unbox(const Object& value) {
        if (!value) return std::nullopt;
        return MemberBoxing<T>::Unbox(value);
    }

    // The object as a pointer to the class that declares the member.
    static const void* Target(const Type* type, const void* object, const MemberInfoBase& member);

    template <class F>
    static F BindFailure(bool throwOnBindFailure) {
        if (throwOnBindFailure) throw ArgumentException(kBindFailure);
        return F();
    }

    template <class Signature>
    struct MethodDelegate;
    template <class R, class... A>
    struct MethodDelegate<R(A...)> {
        static std::function<R(A...)> Make(const Type* type, std::string_view name, BindingFlags flags, bool throwOnBindFailure,
                                           void* instance) {
            const MethodInfo* method = FindMethod(type, name, flags);
            const std::vector<const Type*> parameters{&MemberType<std::remove_cvref_t<A>>()...};
            const Type* returnType = nullptr;
            if constexpr (std::is_void_v<R>) {
                returnType = &TypeOf<void>();
            } else {
                returnType = &MemberType<std::remove_cvref_t<R>>();
            }
            if (method == nullptr || method->ParameterTypes != parameters || method->ReturnType != returnType ||
                (!method->IsStatic && instance == nullptr)) {
                return BindFailure<std::function<R(A...)>>(throwOnBindFailure);
            }
            void* target = method->IsStatic ? nullptr : const_cast<void*>(Target(type, instance, *method));
            return [method, target](A... args) -> R {
                const Object boxed[] = {MemberBoxing<std::remove_cvref_t<A>>::Box(args)..., Object()};
                const Object result = method->Invoke(target, std::span<const Object>(boxed, sizeof...(A)));
                if constexpr (!std::is_void_v<R>) return MemberBoxing<std::remove_cvref_t<R>>::Unbox(result);
            };
        }
    };
};

}  // namespace Modules::General::Reflection
