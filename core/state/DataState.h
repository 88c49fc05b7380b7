#pragma once

#include "core/state/CustomPlayerPrefs.h"
#include "core/system/Exceptions.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Modules::General {

// Called with the old and the new value of a path (untyped: std::any holding the path's kind).
using StateUpdateCallback = std::function<void(const std::any& oldValue, const std::any& newValue)>;

// One node of the state tree: values by name and child nodes by name (a name may be both).
struct StateLeaf {
    std::map<std::string, std::any, std::less<>> values;
    std::map<std::string, std::unique_ptr<StateLeaf>, std::less<>> leaves;
    StateLeaf* parent = nullptr;
};

struct StateListener {
    StateUpdateCallback UpdateCallback;
    std::string GroupName;
    std::string ListenValue;
};

// How values of one kind are named, made empty, and kept in the preference store (under the whole
// dotted path): flag, 32-bit integer, 32-bit float, text and date-time in CustomPlayerPrefs' forms,
// any other class as JSON text.
struct StateValueKind {
    const std::type_info& type;
    std::any (*empty)();
    // Nothing when the store has no value for the key (for text-held kinds also when the text is empty).
    std::optional<std::any> (*read)(std::string_view key);
    void (*write)(std::string_view key, const std::any& value);
};

template <class T>
const StateValueKind& StateValueKindOf();

// Reads a held value as T; a value of another kind is a programming error (InvalidCastException).
template <class T>
T StateValueCast(const std::any& value) {
    if (const T* p = std::any_cast<T>(&value)) return *p;
    throw InvalidCastException("Specified cast is not valid.");
}

// An in-memory tree of typed values addressed by dotted paths ("a.b.c"), with listeners per exact path.
class DataState {
public:
    DataState();
    DataState(const DataState&) = delete;
    DataState& operator=(const DataState&) = delete;

    template <class T>
    T Get(std::string_view path) const {
        T value{};
        TryGet(path, value);
        return value;
    }
    template <class T>
    bool TryGet(std::string_view path, T& value) const {
        const std::any* held = Find(path);
        if (!held) {
            value = T{};
            return false;
        }
        value = StateValueCast<T>(*held);
        return true;
    }
    // Stores the value and calls the listeners of exactly this path with the old value (the kind's
    // empty value when absent) and the new one, even when the two are equal.
    template <class T>
    void Set(std::string_view path, const T& value) {
        SetValue(path, std::any(value), StateValueKindOf<T>());
    }
    void Set(std::string_view path, const char* value) { Set<std::string>(path, value); }
    // Removes the value and the child node of the same name; nothing when the path holds no value.
    void Remove(std::string_view path);

    void AddListener(std::string_view valueName, StateUpdateCallback callback);
    // Removes the earliest listener of exactly this path.
    void RemoveListener(std::string_view valueName);
    std::vector<const StateListener*> GetListeners(std::string_view path) const;
    // Listeners added from now on belong to this group.
    void Listen(std::string_view groupName);
    // Removes every listener of the group.
    void Stop(std::string_view groupName);

    // Untyped forms (the service's path). The value must hold the kind's type.
    const std::any* Find(std::string_view path) const;
    void SetValue(std::string_view path, std::any value, const StateValueKind& kind);

    const StateLeaf& Root() const { return leaf; }
    const std::string& CurrentGroup() const { return currentGroup; }

private:
    StateLeaf leaf;
    std::vector<StateListener> listeners;
    std::string currentGroup = "default";
};

// ---- value kinds ----

namespace detail {

template <class T>
std::optional<std::any> ReadStateValue(std::string_view key) {
    if (!CustomPlayerPrefs::HasKey(key)) return std::nullopt;
    if constexpr (std::is_same_v<T, bool>) {
        return std::any(CustomPlayerPrefs::GetInt(key) == CustomPlayerPrefs::BOOL_TRUE_INT_VALUE);
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return std::any(CustomPlayerPrefs::GetInt(key));
    } else if constexpr (std::is_same_v<T, float>) {
        return std::any(CustomPlayerPrefs::GetFloat(key));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return std::any(CustomPlayerPrefs::GetString(key));
    } else {
        const std::string text = CustomPlayerPrefs::GetString(key);
        if (text.empty()) return std::nullopt;
        if constexpr (std::is_same_v<T, DateTime>) return std::any(CustomPlayerPrefs::TextToDateTime(text));
        else return std::any(JsonText::Read<T>(text));
    }
}

template <class T>
void WriteStateValue(std::string_view key, const std::any& held) {
    const T& value = *std::any_cast<T>(&held);
    if constexpr (std::is_same_v<T, bool>) CustomPlayerPrefs::SetBool(key, value);
    else if constexpr (std::is_same_v<T, std::int32_t>) CustomPlayerPrefs::SetInt(key, value);
    else if constexpr (std::is_same_v<T, float>) CustomPlayerPrefs::SetFloat(key, value);
    else if constexpr (std::is_same_v<T, std::string>) CustomPlayerPrefs::SetString(key, value);
    else if constexpr (std::is_same_v<T, DateTime>) CustomPlayerPrefs::SetDateTime(key, value);
    else CustomPlayerPrefs::SetString(key, JsonText::Write(value));
}

}  // namespace detail

template <class T>
const StateValueKind& StateValueKindOf() {
    static_assert(std::is_copy_constructible_v<T> && std::is_default_constructible_v<T>,
                  "state values are copyable and have an empty value");
    static const StateValueKind kind{typeid(T), [] { return std::any(T{}); }, &detail::ReadStateValue<T>,
                                     &detail::WriteStateValue<T>};
    return kind;
}

}  // namespace Modules::General
