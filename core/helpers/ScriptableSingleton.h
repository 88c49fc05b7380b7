#pragma once

#include "core/system/FieldList.h"
#include "core/system/TypeBuilder.h"
#include "engine/os/Log.h"
#include "engine/resources/Resources.h"

#include <memory>
#include <optional>
#include <string>

namespace Modules::General {

// Base of settings assets (T is the derived class): each is loaded once, by its simple class name, from
// the packaged settings assets (assets/Settings/<ClassName>.json). A missing or unreadable asset is
// replaced by a T with its constructor's defaults and one warning; that object stays cached too.
// The asset's keys decode over a default-made T: field by field for classes with MODULES_FIELDS, else
// through MergeSettings(T&, const json&) found by lookup, else through the JSON library's from_json.
template <class T>
class ScriptableSingleton {
public:
    static const std::string& FileName() { return TypeOf<T>().Name(); }

    static T& Instance() {
        if (!cachedInstance) Load();
        if (!cachedInstance) {
            loom::Log::Warning("No instance of " + FileName() + " found, using default values");
            cachedInstance = std::make_unique<T>();
        }
        return *cachedInstance;
    }

    static bool DoesInstanceExist() {
        if (!cachedInstance) Load();
        return cachedInstance != nullptr;
    }

    // Test hook: forgets the cached object, so the next use loads again.
    static void ResetForTesting() { cachedInstance.reset(); }

protected:
    ScriptableSingleton() = default;

private:
    static void Load() {
        loom::SettingsStatus status = loom::SettingsStatus::Absent;
        std::optional<nlohmann::json> json = loom::Resources::LoadSettingsJson(FileName(), &status);
        if (status != loom::SettingsStatus::Loaded || !json) return;
        auto value = std::make_unique<T>();
        try {
            if constexpr (HasFields<T>) {
                FieldsFromJson(*json, *value);
            } else if constexpr (requires(T& t, const nlohmann::json& j) { MergeSettings(t, j); }) {
                MergeSettings(*value, *json);
            } else if constexpr (requires(T& t, const nlohmann::json& j) { j.get_to(t); }) {
                json->get_to(*value);
            }
        } catch (const std::exception& error) {
            loom::Log::Error("Settings asset " + FileName() + " does not decode: " + error.what());
            return;
        }
        cachedInstance = std::move(value);
    }

    static inline std::unique_ptr<T> cachedInstance;
};

}  // namespace Modules::General
