/*
 * Loads a JSON object of texts from the streaming assets into a static map and answers identifier
 * lookups from it. Both RuntimeInitialize and the first lookup can trigger the parse, and isParse
 * decides whether it still has to run. The flag is also set when loading fails, so a bad file is
 * tried once and later lookups simply miss until ResetForTesting clears it.
 */
#include "core/helpers/GUIDMapper.h"

#include "core/helpers/CustomDebug.h"
#include "core/helpers/PathUtils.h"
#include "engine/os/Files.h"
#include "engine/os/Log.h"
#include "engine/os/JsonLimits.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace Modules::General {

void GUIDMapper::RuntimeInitialize() {
    if (!isParse) Parse();
}

void GUIDMapper::Parse() {
    if (isParse) return;
    const auto started = std::chrono::steady_clock::now();
    std::string path = PathUtils::AppendPathComponent(PathUtils::GetDataRoot(), "guids");
    // Streaming assets are plain files here; a file URL names the same file.
    std::string filePath = path;
    // The prefix is searched for anywhere in the path, and only the text after it is kept for the
    // file access. The messages below still show the full path.
    if (const auto at = filePath.find(PathUtils::WWW_FILE_PREFIX); at != std::string::npos)
        filePath = filePath.substr(at + std::string_view(PathUtils::WWW_FILE_PREFIX).size());

    std::error_code error;
    std::optional<std::string> text;
    // The error_code overload answers false instead of throwing when the path can't be examined,
    // so that case ends in the same branch as a missing file.
    if (std::filesystem::is_regular_file(filePath, error)) text = loom::Files::Read(filePath);
    if (!text) {
        CustomDebug::LogError("GUIDMapper.Error can't find file : " + path);
        // Without this, each lookup would look for the file again and log the same error.
        isParse = true;
        return;
    }

    const nlohmann::json json = loom::ParseOutsideJsonOrDiscarded(*text);
    // Filled locally and moved into guidMap only after the last entry passes. If the third value
    // is a number, the two texts before it are dropped too, so no half-read map is published.
    std::map<std::string, std::string, std::less<>> map;
    // is_object is also false for a discarded value, so this one test covers unparsable text as
    // well as arrays and bare values.
    bool valid = json.is_object();
    if (valid) {
        for (const auto& [guid, assetPath] : json.items()) {
            if (!assetPath.is_string()) {
                valid = false;
                break;
            }
            map.emplace(guid, assetPath.get<std::string>());
        }
    }
    isParse = true;
    if (!valid) {
        // Reported once; the map stays empty for the run rather than reading the file on every lookup.
        loom::Log::Error("GUIDMapper: " + path + " is not a JSON object of texts; no asset identifiers are known");
        return;
    }
    guidMap = std::move(map);
    const double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    CustomDebug::Log(fmt::format("GUIDMapper.Parse by : {:.10f} milliseconds for {}", elapsed, guidMap.size()));
}

std::string GUIDMapper::GUIDToAssetPath(std::string_view guid) {
    if (!isParse) Parse();
    // The map's transparent comparator lets find take the string_view without building a
    // std::string.
    if (auto it = guidMap.find(guid); it != guidMap.end()) return it->second;
    CustomDebug::Log("GUIDMapper.Log can't find path for Guid : " + std::string(guid));
    // A miss and an entry stored with an empty path return the same text; only the log line tells
    // them apart.
    return {};
}

void GUIDMapper::ResetForTesting() {
    guidMap.clear();
    isParse = false;
}

}  // namespace Modules::General
