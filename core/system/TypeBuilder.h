#pragma once

#include "core/system/Object.h"
#include "core/system/Type.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Modules::General {

// How a constructor parameter is requested from the container and turned back into the C++ argument:
//   std::shared_ptr<I>                -> a request for I
//   std::vector<std::shared_ptr<I>>   -> a request for IReadOnlyList<I> (every registration of I)
//   any other copyable value V        -> a request for V, the default value when none answers
template <class P>
struct ParameterTraits {
    using Value = std::remove_cvref_t<P>;
    static const Type& RequestType() { return TypeOf<Value>(); }
    static Value From(Object&& argument) {
        if (auto p = argument.As<Value>()) return *p;
        return Value{};
    }
};
template <class I>
struct ParameterTraits<std::shared_ptr<I>> {
    static const Type& RequestType() { return TypeOf<I>(); }
    static std::shared_ptr<I> From(Object&& argument) { return std::move(argument).template As<I>(); }
};
template <class I>
struct ParameterTraits<std::vector<std::shared_ptr<I>>> {
    static const Type& RequestType() { return TypeOf<IReadOnlyList<I>>(); }
    static std::vector<std::shared_ptr<I>> From(Object&& argument) { return ObjectListAs<I>(argument); }
};
template <class P>
struct ParameterTraits<const P&> : ParameterTraits<P> {};
template <class P>
struct ParameterTraits<const P> : ParameterTraits<P> {};

namespace detail {
void ParseFullName(std::string_view fullName, TypeDescription& d);
std::string CppTypeName(const std::type_info& type);
}  // namespace detail

// Builds the record of T; used through MODULES_TYPE next to the class:
//   MODULES_TYPE(Foo, "Ns.Foo", .Bases<IFoo>().Constructor<std::shared_ptr<IBar>>())
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(std::string_view fullName) {
        detail::ParseFullName(fullName, d_);
        d_.cppType = &typeid(T);
        d_.isAbstract = std::is_abstract_v<T>;
        d_.isClass = std::is_class_v<T>;
    }

    TypeBuilder&& Interface() && {
        d_.isInterface = true;
        noConstructor_ = true;
        return std::move(*this);
    }
    TypeBuilder&& Abstract() && {
        d_.isAbstract = true;
        return std::move(*this);
    }
    TypeBuilder&& Module(std::string_view module) && {
        d_.module = module;
        return std::move(*this);
    }
    // Direct bases (interfaces or classes) through which the object can be used.
    template <class... B>
    TypeBuilder&& Bases() && {
        (AddBase<B>(), ...);
        return std::move(*this);
    }
    // One public constructor with these parameter types (see ParameterTraits), in declaration order.
    template <class... P>
    TypeBuilder&& Constructor() && {
        static_assert(std::is_constructible_v<T, P...>, "no such constructor");
        AddConstructor<P...>(std::index_sequence_for<P...>{});
        return std::move(*this);
    }
    // The class has no public constructor the container may use.
    TypeBuilder&& NoPublicConstructor() && {
        noConstructor_ = true;
        return std::move(*this);
    }
    template <class... A>
    TypeBuilder&& GenericArguments() && {
        (d_.genericArguments.push_back(&TypeOf<A>()), ...);
        return std::move(*this);
    }
    // The enclosing class of a nested class (its record gives the "Outer+" part of the names).
    template <class O>
    TypeBuilder&& DeclaringType() && {
        d_.declaringType = &TypeOf<O>();
        return std::move(*this);
    }
    // A declaration read back with Type::GetAttribute<A>().
    template <class A>
    TypeBuilder&& Attribute(A value) && {
        d_.attributes.emplace_back(typeid(A), std::make_shared<const A>(std::move(value)));
        return std::move(*this);
    }

    TypeDescription Build() && {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            if (d_.constructors.empty() && !noConstructor_) AddConstructor<>(std::index_sequence<>{});
        }
        return std::move(d_);
    }

private:
    template <class B>
    void AddBase() {
        static_assert(std::is_base_of_v<B, T>, "not a base");
        d_.bases.push_back({&TypeOf<B>(), [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); }});
    }

    template <class... P, std::size_t... I>
    void AddConstructor(std::index_sequence<I...>) {
        if constexpr (!std::is_abstract_v<T>) {
            ConstructorInfo info;
            if constexpr (sizeof...(P) > 0) info.parameters = {&ParameterTraits<P>::RequestType...};
            info.invoke = [](std::span<Object> args) -> Object {
                (void)args;
                return ObjectOf(std::make_shared<T>(ParameterTraits<P>::From(std::move(args[I]))...));
            };
            d_.constructors.push_back(std::move(info));
        }
    }

    TypeDescription d_;
    bool noConstructor_ = false;
};

namespace detail {
// Builds a declared record at start-up, so that objects met through a base are known by their class
// before anyone asked for the class by name.
template <class T>
struct TypeRecordAtStart {
    static inline const Type& record = TypeOf<T>();
};
}  // namespace detail

// A class without a declared record: named after its C++ name ("Ns::Foo" reads Ns.Foo), no bases,
// its default constructor when it has one.
template <class T>
const Type& ModulesTypeOf(TypeTag<T>) {
    static const Type type(TypeBuilder<T>(detail::CppTypeName(typeid(T))).Build());
    return type;
}

}  // namespace Modules::General

#define MODULES_UNPAREN(...) __VA_ARGS__

// Declares the type record of class T, in T's own namespace, next to the class:
//   MODULES_TYPE(Foo, "Ns.Foo", .Bases<IFoo>().Constructor<std::shared_ptr<IBar>>())
#define MODULES_TYPE(T, fullName, ...)                                                               \
    inline const ::Modules::General::Type& ModulesTypeOf(::Modules::General::TypeTag<T>) {          \
        /* the building is a function of its own, so that this one stays small enough to inline */  \
        static const ::Modules::General::Type modulesType_([] {                                      \
            return ::Modules::General::TypeBuilder<T>(fullName) __VA_ARGS__.Build();                 \
        }());                                                                                        \
        (void)&::Modules::General::detail::TypeRecordAtStart<T>::record;                             \
        return modulesType_;                                                                         \
    }

// An interface: abstract, never constructed.
#define MODULES_INTERFACE(T, fullName, ...) MODULES_TYPE(T, fullName, .Interface() __VA_ARGS__)

// The record of a class template: parenthesised parameters, type and generic arguments; further builder
// calls need the template keyword (.template Bases<IFoo>()):
//   MODULES_TEMPLATE_TYPE((class A, class B), (Pair<A, B>), "Ns.Pair`2", (A, B))
#define MODULES_TEMPLATE_TYPE(params, T, fullName, arguments, ...)                                   \
    template <MODULES_UNPAREN params>                                                                \
    inline const ::Modules::General::Type& ModulesTypeOf(::Modules::General::TypeTag<MODULES_UNPAREN T>) { \
        static const ::Modules::General::Type modulesType_(                                          \
            ::Modules::General::TypeBuilder<MODULES_UNPAREN T>(fullName)                             \
                .template GenericArguments<MODULES_UNPAREN arguments>() __VA_ARGS__.Build());        \
        return modulesType_;                                                                         \
    }
