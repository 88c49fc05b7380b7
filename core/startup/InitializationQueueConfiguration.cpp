/*
 * Turns the settings JSON into a list of service entries and lets tools look up, replace, add or
 * drop an entry by its type. Load fetches the JSON and passes it to FromJson, which builds a new
 * configuration one entry at a time. The editing methods all find their entry through GetBinding,
 * so they share its idea of a match.
 */
#include "core/startup/InitializationQueueConfiguration.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/helpers/CustomDebug.h"
#include "engine/resources/Resources.h"

namespace Modules::General {

namespace {
constexpr const char* kAssetName = "InitializationQueueConfiguration";

std::string NameOf(const Type* type) { return type ? type->AssemblyQualifiedName() : std::string(); }

// A missing key and a value that is not a string both give an empty string, so callers cannot tell
// either from an explicit "".
std::string TextField(const nlohmann::json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

const InitializationQueueConfiguration::ServiceBinding* InitializationQueueConfiguration::GetBinding(
    const Type* type) const {
    if (!type) return nullptr;
    const std::string name = NameOf(type);
    // Whole strings are compared, so an entry stored as "A.B" does not match a type whose
    // qualified name is "A.B, M". With duplicates the first entry wins. The returned pointer
    // points into the vector, and adding or removing entries can invalidate it.
    for (const auto& binding : serviceBindings)
        if (binding.serviceClass == name) return &binding;
    return nullptr;
}

void InitializationQueueConfiguration::AddBinding(const Type* type, std::string serviceTemplate,
                                                  std::string serviceAsset, SupportedPlarforms platforms) {
    if (!type) return;
    auto* found = const_cast<ServiceBinding*>(GetBinding(type));
    // An entry that exists is overwritten in place and keeps its position; only an unknown type
    // gets a new one at the end.
    if (!found) found = &serviceBindings.emplace_back();
    found->serviceClass = NameOf(type);
    found->serviceTemplate = std::move(serviceTemplate);
    found->serviceAsset = std::move(serviceAsset);
    found->supportedPlarforms = platforms;
}

void InitializationQueueConfiguration::RemoveBinding(const Type* type) {
    // The distance from data() is the entry's index: for the third entry it is 2, so begin() + 2
    // is erased. Later duplicates stay.
    if (const auto* found = GetBinding(type)) serviceBindings.erase(serviceBindings.begin() + (found - serviceBindings.data()));
}

InitializationQueueConfiguration InitializationQueueConfiguration::FromJson(const nlohmann::json& json) {
    InitializationQueueConfiguration configuration;
    auto list = json.find("serviceBindings");
    if (list == json.end() || !list->is_array()) {
        CustomDebug::Write(LogLevel::Error, "InitializationQueueConfiguration: no serviceBindings list");
        return configuration;
    }
    for (const auto& entry : *list) {
        if (!entry.is_object() || TextField(entry, "serviceClass").empty()) {
            CustomDebug::Write(LogLevel::Error, "InitializationQueueConfiguration: an entry without serviceClass is left out");
            continue;
        }
        ServiceBinding binding;
        binding.serviceClass = TextField(entry, "serviceClass");
        binding.serviceTemplate = TextField(entry, "serviceTemplate");
        binding.serviceAsset = TextField(entry, "serviceAsset");
        // Without an integer here the entry keeps the default, All. The number is cast as it
        // stands, with no range check.
        if (auto flags = entry.find("supportedPlarforms"); flags != entry.end() && flags->is_number_integer())
            binding.supportedPlarforms = static_cast<SupportedPlarforms>(flags->get<std::int32_t>());
        configuration.serviceBindings.push_back(std::move(binding));
    }
    return configuration;
}

std::optional<InitializationQueueConfiguration> InitializationQueueConfiguration::Load() {
    loom::SettingsStatus status = loom::SettingsStatus::Absent;
    std::optional<nlohmann::json> json = loom::Resources::LoadSettingsJson(kAssetName, &status);
    if (!json) {
        // Only the Absent status is logged here; any other status returns empty without a line
        // from this method.
        if (status == loom::SettingsStatus::Absent)
            CustomDebug::Write(LogLevel::Error, std::string("No instance of ") + kAssetName + " found; no service starts");
        return std::nullopt;
    }
    return FromJson(*json);
}

}  // namespace Modules::General
