#pragma once

#include "core/state/DataState.h"
#include "core/system/TypeBuilder.h"

#include <any>
#include <string_view>

namespace Modules::General {

// Values by dotted path, read once from the preference store, kept in a tree with change listeners and
// written through to the store under the whole path. The typed operations are templates over the
// untyped slots below.
class IDataStateService {
public:
    virtual ~IDataStateService() = default;

    // The tree's value; when absent, the stored one (or defaultValue when the store has none either),
    // which then enters the tree and is announced to the path's listeners.
    template <class T>
    T Get(std::string_view path, const T& defaultValue = T{}) {
        return StateValueCast<T>(GetValue(path, std::any(defaultValue), StateValueKindOf<T>()));
    }
    // Only what the tree holds (the store is not read).
    template <class T>
    bool TryGet(std::string_view path, T& value) {
        std::any held;
        if (!TryGetValue(path, held)) {
            value = T{};
            return false;
        }
        value = StateValueCast<T>(held);
        return true;
    }
    template <class T>
    void Set(std::string_view path, const T& value, bool writeToPrefs = true) {
        SetValue(path, std::any(value), StateValueKindOf<T>(), writeToPrefs);
    }
    // Text literals are text values.
    std::string Get(std::string_view path, const char* defaultValue) { return Get<std::string>(path, defaultValue); }
    void Set(std::string_view path, const char* value, bool writeToPrefs = true) {
        Set<std::string>(path, value, writeToPrefs);
    }
    virtual void Remove(std::string_view path) = 0;
    virtual void AddListener(std::string_view valueName, StateUpdateCallback callback) = 0;
    virtual void RemoveListener(std::string_view valueName) = 0;

    // Untyped slots: `defaultValue` and `value` hold the kind's type.
    virtual std::any GetValue(std::string_view path, std::any defaultValue, const StateValueKind& kind) = 0;
    virtual bool TryGetValue(std::string_view path, std::any& value) = 0;
    virtual void SetValue(std::string_view path, std::any value, const StateValueKind& kind, bool writeToPrefs) = 0;
};

MODULES_INTERFACE(IDataStateService, "Modules.General.IDataStateService")

}  // namespace Modules::General
