/*
 * Converts objects to and from JSON by a list of their fields, so that a class names its members
 * once and gets both directions. The macros at the end generate a function that builds this list
 * on first use and then returns the same one. Each entry wraps a member pointer in two functions,
 * which hand the member to FieldCodec; the codec picks a branch by the member's type and calls
 * itself for nested classes, list elements and map values. Decoding passes a path down, so that a
 * warning names the exact place of a value that did not fit.
 */
#pragma once

#include "core/helpers/CustomDebug.h"
#include "core/system/Type.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Modules::General {

// One serialised field of class C: its name (the JSON key) and how it is read and written.
template <class C>
struct FieldInfo {
    std::string name;
    // The path is used only for warnings. The caller looks up the key and passes decode the
    // field's own value, whereas encode gets the whole object and adds its key to it.
    std::function<void(C&, const nlohmann::json&, const std::string& path)> decode;
    std::function<void(const C&, nlohmann::json&)> encode;
};

template <class C>
using FieldList = std::vector<FieldInfo<C>>;

// A class with a field list declared by MODULES_FIELDS.
template <class C>
concept HasFields = requires { { ModulesFieldsOf(TypeTag<C>{}) } -> std::convertible_to<const FieldList<C>&>; };

template <class C>
    requires HasFields<C>
const FieldList<C>& FieldsOf() {
    // The function is a friend defined inside C, which ordinary lookup does not see; it is found
    // through the argument, because C is a template argument of the tag.
    return ModulesFieldsOf(TypeTag<C>{});
}

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
// Matches only maps with std::string keys and the default order and allocator; other maps fall to
// the last branch of FieldCodec.
template <class V>
struct IsStringMap<std::map<std::string, V>> : std::true_type {};

inline void FieldWarning(const std::string& path, const std::string& what) {
    CustomDebug::Write(LogLevel::Warning, "Field '" + path + "': " + what + "; the value is kept");
}
}  // namespace detail

// How one field value is decoded into (keeping it when the JSON does not fit) and encoded:
// classes with a field list field by field, lists and maps replaced whole, enums as their number,
// everything else through nlohmann-json.
template <class T>
struct FieldCodec {
    // The first matching branch wins, so a class with a field list is decoded by that list even if
    // nlohmann-json could convert it as well.
    static void Decode(const nlohmann::json& json, T& value, const std::string& path) {
        if constexpr (HasFields<T>) {
            if (!json.is_object()) return detail::FieldWarning(path, "expected an object");
            for (const auto& field : FieldsOf<T>()) {
                auto it = json.find(field.name);
                // Keys without a field are ignored silently. Paths grow on the way down: the third
                // element of names in a class Settings is reported as Settings.names[2].
                if (it != json.end()) field.decode(value, *it, path + "." + field.name);
            }
        } else if constexpr (detail::IsVector<T>::value) {
            if (!json.is_array()) return detail::FieldWarning(path, "expected a list");
            T list;
            list.reserve(json.size());
            for (std::size_t i = 0; i < json.size(); ++i) {
                // An element that does not fit stays at its default and keeps its place: [1, "x",
                // 3] read into a list of int gives 1, 0, 3 and one warning.
                typename T::value_type element{};
                FieldCodec<typename T::value_type>::Decode(json[i], element, path + "[" + std::to_string(i) + "]");
                list.push_back(std::move(element));
            }
            value = std::move(list);
        } else if constexpr (detail::IsStringMap<T>::value) {
            if (!json.is_object()) return detail::FieldWarning(path, "expected an object");
            T map;
            // map[key] creates the entry before its value is decoded, so a value of the wrong kind
            // leaves a default entry rather than none.
            for (const auto& [key, item] : json.items())
                FieldCodec<typename T::mapped_type>::Decode(item, map[key], path + "." + key);
            value = std::move(map);
        } else if constexpr (std::is_enum_v<T>) {
            if (!json.is_number_integer()) return detail::FieldWarning(path, "expected a whole number");
            // Any whole number is taken, including one that no enumerator has; code that switches
            // on the value must allow for that.
            value = static_cast<T>(json.get<std::underlying_type_t<T>>());
        } else if constexpr (std::is_same_v<T, bool>) {
            // bool must come before the arithmetic branch: it counts as arithmetic too, and a JSON
            // true is not a number there.
            if (!json.is_boolean()) return detail::FieldWarning(path, "expected true or false");
            value = json.get<bool>();
        } else if constexpr (std::is_arithmetic_v<T>) {
            if (!json.is_number()) return detail::FieldWarning(path, "expected a number");
            if constexpr (std::is_integral_v<T>) {
                // A number written with a fraction part is refused even when it is whole: 2.0 is
                // stored as floating point, so an int field keeps its value.
                if (!json.is_number_integer()) return detail::FieldWarning(path, "expected a whole number");
            }
            value = json.get<T>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!json.is_string()) return detail::FieldWarning(path, "expected text");
            value = json.get<std::string>();
        } else {
            try {
                // The assignment happens only after get has succeeded, so a conversion error
                // leaves the old value in place.
                value = json.get<T>();
            } catch (const nlohmann::json::exception& e) {
                detail::FieldWarning(path, e.what());
            }
        }
    }

    // Takes the same branches as Decode where the JSON shape needs building; bool, numbers and
    // text share the last one. Nothing is left out, not even values equal to their defaults.
    static nlohmann::json Encode(const T& value) {
        if constexpr (HasFields<T>) {
            nlohmann::json json = nlohmann::json::object();
            for (const auto& field : FieldsOf<T>()) field.encode(value, json);
            return json;
        } else if constexpr (detail::IsVector<T>::value) {
            nlohmann::json json = nlohmann::json::array();
            for (const auto& element : value) json.push_back(FieldCodec<typename T::value_type>::Encode(element));
            return json;
        } else if constexpr (detail::IsStringMap<T>::value) {
            nlohmann::json json = nlohmann::json::object();
            for (const auto& [key, item] : value) json[key] = FieldCodec<typename T::mapped_type>::Encode(item);
            return json;
        } else if constexpr (std::is_enum_v<T>) {
            return nlohmann::json(static_cast<std::underlying_type_t<T>>(value));
        } else {
            return nlohmann::json(value);
        }
    }
};

// Decodes `json` into `object`: only the keys present overwrite their fields; lists are replaced whole;
// a value of the wrong kind is logged and leaves its field as it was.
template <class C>
    requires HasFields<C>
void FieldsFromJson(const nlohmann::json& json, C& object, const std::string& name = "") {
    // The name is the root of the paths in warnings; when it is empty, the registered type name of
    // C is used.
    FieldCodec<C>::Decode(json, object, name.empty() ? TypeOf<C>().Name() : name);
}

// Every field of `object` as a JSON object.
template <class C>
    requires HasFields<C>
nlohmann::json FieldsToJson(const C& object) {
    return FieldCodec<C>::Encode(object);
}

// Both functions capture the member pointer, not an object, so one entry serves every instance of
// C.
template <class C, class M>
FieldInfo<C> MakeField(std::string name, M C::*member) {
    FieldInfo<C> info;
    info.name = name;
    info.decode = [member](C& object, const nlohmann::json& json, const std::string& path) {
        FieldCodec<M>::Decode(json, object.*member, path);
    };
    info.encode = [member, name](const C& object, nlohmann::json& json) {
        json[name] = FieldCodec<M>::Encode(object.*member);
    };
    return info;
}

// The fields of base class B, as fields of C (they come first, base fields before derived ones).
template <class C, class B>
    requires HasFields<B>
void AppendBaseFields(FieldList<C>& into) {
    // Wraps each entry of B so that it accepts a C and passes on its B part. If C declares a field
    // with the same name, both are decoded from that key, and on encoding the later one, from C,
    // overwrites the value.
    for (const auto& field : FieldsOf<B>()) {
        FieldInfo<C> info;
        info.name = field.name;
        info.decode = [decode = field.decode](C& object, const nlohmann::json& json, const std::string& path) {
            decode(static_cast<B&>(object), json, path);
        };
        info.encode = [encode = field.encode](const C& object, nlohmann::json& json) {
            encode(static_cast<const B&>(object), json);
        };
        into.push_back(std::move(info));
    }
}

}  // namespace Modules::General

// Kept apart from the macro name before it, so that the pair becomes a call only on a later scan.
// A direct call would be blocked, as a macro is not expanded inside its own expansion.
#define MODULES_PARENS_ ()
// Each level scans its text four times through the next, which makes 4 x 4 x 4 x 4 = 256 uses of
// the innermost macro. Every scan lets the loop below take one more step, so this bounds the
// number of fields in one list.
#define MODULES_EXPAND_(...) MODULES_EXPAND4_(MODULES_EXPAND4_(MODULES_EXPAND4_(MODULES_EXPAND4_(__VA_ARGS__))))
#define MODULES_EXPAND4_(...) MODULES_EXPAND3_(MODULES_EXPAND3_(MODULES_EXPAND3_(MODULES_EXPAND3_(__VA_ARGS__))))
#define MODULES_EXPAND3_(...) MODULES_EXPAND2_(MODULES_EXPAND2_(MODULES_EXPAND2_(MODULES_EXPAND2_(__VA_ARGS__))))
#define MODULES_EXPAND2_(...) MODULES_EXPAND1_(MODULES_EXPAND1_(MODULES_EXPAND1_(MODULES_EXPAND1_(__VA_ARGS__))))
#define MODULES_EXPAND1_(...) __VA_ARGS__
// With no fields, __VA_OPT__ drops the whole expansion and the list stays empty.
#define MODULES_FOR_EACH_(macro, ctx, ...) __VA_OPT__(MODULES_EXPAND_(MODULES_FOR_EACH_HELPER_(macro, ctx, __VA_ARGS__)))
// Emits the entry for the first argument and leaves a postponed call for the rest. For count,
// names it emits count, then names on the next scan, and stops because nothing remains.
#define MODULES_FOR_EACH_HELPER_(macro, ctx, a1, ...) \
    macro(ctx, a1) __VA_OPT__(MODULES_FOR_EACH_AGAIN_ MODULES_PARENS_(macro, ctx, __VA_ARGS__))
#define MODULES_FOR_EACH_AGAIN_() MODULES_FOR_EACH_HELPER_
// The member's name becomes the JSON key, so renaming a member changes the format and data saved
// under the old key is no longer read into it. The entry is added to the local variable list of
// the macros below.
#define MODULES_FIELD_ENTRY_(C, f) list.push_back(::Modules::General::MakeField<C>(#f, &C::f));

// Inside the class body: the serialised fields of C by their member names, in order.
//   struct Settings { int count = 3; std::vector<std::string> names; MODULES_FIELDS(Settings, count, names) };
#define MODULES_FIELDS(C, ...)                                                                   \
    friend const ::Modules::General::FieldList<C>& ModulesFieldsOf(::Modules::General::TypeTag<C>) { \
        static const ::Modules::General::FieldList<C> fields = [] {                              \
            ::Modules::General::FieldList<C> list;                                               \
            MODULES_FOR_EACH_(MODULES_FIELD_ENTRY_, C, __VA_ARGS__)                               \
            return list;                                                                         \
        }();                                                                                     \
        return fields;                                                                           \
    }

// As MODULES_FIELDS, with the fields of base class B (which declares its own list) first.
#define MODULES_DERIVED_FIELDS(C, B, ...)                                                        \
    friend const ::Modules::General::FieldList<C>& ModulesFieldsOf(::Modules::General::TypeTag<C>) { \
        static const ::Modules::General::FieldList<C> fields = [] {                              \
            ::Modules::General::FieldList<C> list;                                               \
            ::Modules::General::AppendBaseFields<C, B>(list);                                    \
            MODULES_FOR_EACH_(MODULES_FIELD_ENTRY_, C, __VA_ARGS__)                               \
            return list;                                                                         \
        }();                                                                                     \
        return fields;                                                                           \
    }
