/*
 * Reads build information from a JSON text resource and serves it as a map of texts. The text
 * comes from the installed loader or, without one, from the engine's resources. The map is built
 * on first access and then kept, so a loader has to be installed before the first lookup to
 * influence it.
 */
#include "core/helpers/BuildInfo.h"

#include "core/helpers/CustomDebug.h"
#include "engine/resources/Resources.h"
#include "engine/os/JsonLimits.h"

#include <nlohmann/json.hpp>

#include <mutex>

namespace Modules::General {

namespace {
std::mutex g_loaderMutex;
BuildInfo::TextResourceLoader g_loader;
}  // namespace

void BuildInfo::SetTextResourceLoader(TextResourceLoader loader) {
    std::lock_guard lock(g_loaderMutex);
    g_loader = std::move(loader);
}

std::optional<std::string> BuildInfo::LoadTextResource(std::string_view path) {
    {
        std::lock_guard lock(g_loaderMutex);
        // The loader runs while the mutex is held, so it must not call SetTextResourceLoader or
        // LoadTextResource itself; std::mutex is not recursive.
        if (g_loader) return g_loader(path);
    }
    return loom::Resources::LoadText(path);
}

const std::map<std::string, std::string>& BuildInfo::BuildInfoDictionary() {
    static const std::map<std::string, std::string> dictionary =
        ParseBuildInfo(LoadTextResource(BuildInfoFileResourcePath));
    return dictionary;
}

std::map<std::string, std::string> BuildInfo::ParseBuildInfo(const std::optional<std::string>& text) {
    std::map<std::string, std::string> values;
    if (!text) return values;
    auto json = loom::ParseOutsideJsonOrDiscarded(*text);
    if (!json.is_object()) {
        CustomDebug::LogWarning("BuildInfo: the build information resource is not a JSON object");
        return values;
    }
    // Values of other JSON types are skipped, not converted: {"a":"x","b":5} yields only a.
    for (const auto& [key, value] : json.items())
        if (value.is_string()) values[key] = value.get<std::string>();
    return values;
}

std::string BuildInfo::GetInfoByKey(std::string_view key) {
    const auto& d = BuildInfoDictionary();
    auto it = d.find(std::string(key));
    return it == d.end() ? std::string() : it->second;
}

}  // namespace Modules::General
