#pragma once

// Members of classes by name: fields, properties and methods that a class declares next to itself with a
// MemberBuilder, read and written through the service layer's objects (core/system/Object.h).
//
//   struct Player { int level = 1; std::string name; int Score() const; void SetScore(int); };
//   Modules::General::Reflection::MemberBuilder<Player>()
//       .Field("level", &Player::level)
//       .Field("name", &Player::name, {.isPublic = false})
//       .Property("Score", &Player::Score, &Player::SetScore)
//       .Declare();
//
// An instance pointer handed to a member is a pointer to the class that declares the member.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/system/Exceptions.h"
#include "core/system/FieldList.h"
#include "core/system/Object.h"

namespace Modules::General::Reflection {

enum class BindingFlags : std::uint32_t { Default = 0, Instance = 4, Static = 8, Public = 16, NonPublic = 32 };
constexpr BindingFlags operator|(BindingFlags a, BindingFlags b) {
    return static_cast<BindingFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasFlag(BindingFlags flags, BindingFlags flag) {
    return (static_cast<std::uint32_t>(flags) & static_cast<std::uint32_t>(flag)) != 0;
}
// Instance or static members, public or not.
constexpr BindingFlags kInstanceMembers = BindingFlags::Instance | BindingFlags::Public | BindingFlags::NonPublic;
constexpr BindingFlags kStaticMembers = BindingFlags::Static | BindingFlags::Public | BindingFlags::NonPublic;

struct MemberInfoBase {
    std::string Name;
    const Type* DeclaringType = nullptr;
    bool IsStatic = false;
    bool IsPublic = true;

    // Whether the member is found by a lookup with these flags.
    bool Matches(BindingFlags flags) const {
        return HasFlag(flags, IsStatic ? BindingFlags::Static : BindingFlags::Instance) &&
               HasFlag(flags, IsPublic ? BindingFlags::Public : BindingFlags::NonPublic);
    }
};

struct FieldInfo : MemberInfoBase {
    const Type* FieldType = nullptr;
    bool IsNotSerialized = false;
    std::vector<const Type*> Attributes;
    // Boxed value; for a static field the instance is ignored.
    std::function<Object(const void* instance)> GetValue;
    // InvalidCastException when the value is not of the field's type; an empty value writes the default.
    std::function<void(void* instance, const Object& value)> SetValue;
    std::function<nlohmann::json(const void* instance)> GetJson;
    // Reads the JSON as a value of the field's type; a value that does not fit leaves the field as it was.
    std::function<void(void* instance, const nlohmann::json& json)> SetJson;

    // Carries an attribute of that class or of a class derived from it.
    bool IsDefined(const Type& attribute) const {
        for (const Type* a : Attributes) {
            if (attribute.IsAssignableFrom(*a)) return true;
        }
        return false;
    }
};

struct PropertyInfo : MemberInfoBase {
    const Type* PropertyType = nullptr;
    std::function<Object(const void* instance)> GetValue;                  // empty when write-only
    std::function<void(void* instance, const Object& value)> SetValue;     // empty when read-only
};

struct MethodInfo : MemberInfoBase {
    const Type* ReturnType = nullptr;
    std::vector<const Type*> ParameterTypes;
    // Arguments in order, boxed; the result boxed (empty for void).
    std::function<Object(void* instance, std::span<const Object> arguments)> Invoke;
};

struct TypeMembers {
    std::vector<FieldInfo> fields;
    std::vector<PropertyInfo> properties;
    std::vector<MethodInfo> methods;
};

class MemberRegistry {
public:
    // Replaces what the type declared before.
    static void Declare(const Type& type, TypeMembers members);
    // What the type itself declares (not its bases); null when it declared nothing.
    static const TypeMembers* Find(const Type& type);
    // The first base of the type that is a class (not an interface); null for none.
    static const Type* BaseClass(const Type& type);
};

// Boxing of a member value into an object and back.
template <class M>
struct MemberBoxing {
    static Object Box(const M& value) { return ObjectOf(std::make_shared<M>(value)); }
    static M Unbox(const Object& value) {
        if (!value) return M{};
        auto typed = value.As<M>();
        if (!typed) throw InvalidCastException("Specified cast is not valid.");
        return *typed;
    }
};
template <class X>
struct MemberBoxing<std::shared_ptr<X>> {
    static Object Box(const std::shared_ptr<X>& value) { return ObjectOf(value); }
    static std::shared_ptr<X> Unbox(const Object& value) {
        if (!value) return {};
        auto typed = value.As<X>();
        if (!typed) throw InvalidCastException("Specified cast is not valid.");
        return typed;
    }
};

// The record of a member's type; a shared pointer stands for the class it points to.
template <class M>
struct MemberTypeOf {
    static const Type& Get() { return TypeOf<M>(); }
};
template <class X>
struct MemberTypeOf<std::shared_ptr<X>> {
    static const Type& Get() { return TypeOf<X>(); }
};
template <class M>
const Type& MemberType() {
    return MemberTypeOf<M>::Get();
}

struct FieldOptions {
    bool isPublic = true;
    bool nonSerialized = false;
    std::vector<const Type*> attributes;
};

template <class C>
class MemberBuilder {
public:
    template <class M>
    MemberBuilder& Field(std::string name, M C::*member, FieldOptions options = {}) {
        FieldInfo info = Base<FieldInfo>(std::move(name), false, options.isPublic);
        info.FieldType = &MemberType<M>();
        info.IsNotSerialized = options.nonSerialized;
        info.Attributes = std::move(options.attributes);
        info.GetValue = [member](const void* p) { return MemberBoxing<M>::Box(static_cast<const C*>(p)->*member); };
        info.SetValue = [member](void* p, const Object& v) { static_cast<C*>(p)->*member = MemberBoxing<M>::Unbox(v); };
        info.GetJson = [member](const void* p) { return FieldCodec<M>::Encode(static_cast<const C*>(p)->*member); };
        const std::string path = info.Name;
        info.SetJson = [member, path](void* p, const nlohmann::json& json) {
            FieldCodec<M>::Decode(json, static_cast<C*>(p)->*member, path);
        };
        members_.fields.push_back(std::move(info));
        return *this;
    }

    template <class M>
    MemberBuilder& StaticField(std::string name, M* variable, FieldOptions options = {}) {
        FieldInfo info = Base<FieldInfo>(std::move(name), true, options.isPublic);
        info.FieldType = &MemberType<M>();
        info.IsNotSerialized = options.nonSerialized;
        info.Attributes = std::move(options.attributes);
        info.GetValue = [variable](const void*) { return MemberBoxing<M>::Box(*variable); };
        info.SetValue = [variable](void*, const Object& v) { *variable = MemberBoxing<M>::Unbox(v); };
        info.GetJson = [variable](const void*) { return FieldCodec<M>::Encode(*variable); };
        const std::string path = info.Name;
        info.SetJson = [variable, path](void*, const nlohmann::json& json) { FieldCodec<M>::Decode(json, *variable, path); };
        members_.fields.push_back(std::move(info));
        return *this;
    }

    // A property with a getter and, optionally, a setter.
    template <class M>
    MemberBuilder& Property(std::string name, M (C::*getter)() const, void (C::*setter)(M) = nullptr, bool isPublic = true) {
        PropertyInfo info = Base<PropertyInfo>(std::move(name), false, isPublic);
        info.PropertyType = &MemberType<std::remove_cvref_t<M>>();
        info.GetValue = [getter](const void* p) {
            return MemberBoxing<std::remove_cvref_t<M>>::Box((static_cast<const C*>(p)->*getter)());
        };
        if (setter != nullptr) {
            info.SetValue = [setter](void* p, const Object& v) {
                (static_cast<C*>(p)->*setter)(MemberBoxing<std::remove_cvref_t<M>>::Unbox(v));
            };
        }
        members_.properties.push_back(std::move(info));
        return *this;
    }

    template <class M>
    MemberBuilder& StaticProperty(std::string name, M (*getter)(), void (*setter)(M) = nullptr, bool isPublic = true) {
        PropertyInfo info = Base<PropertyInfo>(std::move(name), true, isPublic);
        info.PropertyType = &MemberType<std::remove_cvref_t<M>>();
        info.GetValue = [getter](const void*) { return MemberBoxing<std::remove_cvref_t<M>>::Box(getter()); };
        if (setter != nullptr) {
            info.SetValue = [setter](void*, const Object& v) { setter(MemberBoxing<std::remove_cvref_t<M>>::Unbox(v)); };
        }
        members_.properties.push_back(std::move(info));
        return *this;
    }

    template <class R, class... A>
    MemberBuilder& Method(std::string name, R (C::*method)(A...), bool isPublic = true) {
        MethodInfo info = Base<MethodInfo>(std::move(name), false, isPublic);
        Signature<R, A...>(info);
        info.Invoke = [method](void* p, std::span<const Object> args) {
            return Call<R, A...>([p, method](A... a) -> R { return (static_cast<C*>(p)->*method)(std::forward<A>(a)...); },
                                 args, std::index_sequence_for<A...>{});
        };
        members_.methods.push_back(std::move(info));
        return *this;
    }
    template <class R, class... A>
    MemberBuilder& Method(std::string name, R (C::*method)(A...) const, bool isPublic = true) {
        MethodInfo info = Base<MethodInfo>(std::move(name), false, isPublic);
        Signature<R, A...>(info);
        info.Invoke = [method](void* p, std::span<const Object> args) {
            return Call<R, A...>(
                [p, method](A... a) -> R { return (static_cast<const C*>(p)->*method)(std::forward<A>(a)...); }, args,
                std::index_sequence_for<A...>{});
        };
        members_.methods.push_back(std::move(info));
        return *this;
    }
    template <class R, class... A>
    MemberBuilder& StaticMethod(std::string name, R (*function)(A...), bool isPublic = true) {
        MethodInfo info = Base<MethodInfo>(std::move(name), true, isPublic);
        Signature<R, A...>(info);
        info.Invoke = [function](void*, std::span<const Object> args) {
            return Call<R, A...>(function, args, std::index_sequence_for<A...>{});
        };
        members_.methods.push_back(std::move(info));
        return *this;
    }

    void Declare() { MemberRegistry::Declare(TypeOf<C>(), std::move(members_)); }

private:
    template <class Info>
    static Info Base(std::string name, bool isStatic, bool isPublic) {
        Info info;
        info.Name = std::move(name);
        info.DeclaringType = &TypeOf<C>();
        info.IsStatic = isStatic;
        info.IsPublic = isPublic;
        return info;
    }

    template <class R, class... A>
    static void Signature(MethodInfo& info) {
        if constexpr (std::is_void_v<R>) {
            info.ReturnType = &TypeOf<void>();
        } else {
            info.ReturnType = &MemberType<std::remove_cvref_t<R>>();
        }
        info.ParameterTypes = {&MemberType<std::remove_cvref_t<A>>()...};
    }

    template <class R, class... A, class F, std::size_t... I>
    static Object Call(F&& f, std::span<const Object> args, std::index_sequence<I...>) {
        if (args.size() != sizeof...(A)) throw ArgumentException("Parameter count mismatch.");
        if constexpr (std::is_void_v<R>) {
            f(MemberBoxing<std::remove_cvref_t<A>>::Unbox(args[I])...);
            return {};
        } else {
            return MemberBoxing<std::remove_cvref_t<R>>::Box(f(MemberBoxing<std::remove_cvref_t<A>>::Unbox(args[I])...));
        }
    }

    TypeMembers members_;
};

}  // namespace Modules::General::Reflection
