#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/os/Log.h"

namespace loom {

// An asynchronous text asset load. The file is read on the engine's loader thread; the result is
// handed over through the main-thread queue, so IsDone() turns true (and Text() is filled) only
// while the main thread drains the queue, at the start of a frame. Poll it from a per-frame routine.
class TextRequest {
public:
    explicit TextRequest(std::string path) : path_(std::move(path)) {}

    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    // 0 while queued or reading, 0.9 once read and waiting for the hand-over, 1 when done.
    float Progress() const;
    // The text once done; nothing when the asset does not exist (or before done).
    const std::optional<std::string>& Text() const { return text_; }
    const std::string& Path() const { return path_; }

private:
    friend class Resources;
    std::string path_;
    std::optional<std::string> text_;
    std::atomic<int> stage_{0};  // 0 queued or reading, 1 read, 2 done
    std::atomic<bool> done_{false};
};

// Outcome of reading a settings asset.
enum class SettingsStatus { Loaded, Absent, Malformed };

// The packaged assets under the assets folder (Paths::AssetsFolder()).
//
// Text assets are named by their path below the assets folder without extension: "Levels/levels"
// is found as the first regular file of "Levels/levels.txt", "Levels/levels.json",
// "Levels/levels.bytes" and "Levels/levels" (in that order). Paths are relative and may not climb
// out of the folder ("..", absolute paths): such a name is refused with a warning.
// Settings assets are JSON objects in assets/Settings/<ClassName>.json, named by the simple class name.
// Streaming assets are files under assets/StreamingAssets/, named with their extension.
class Resources {
public:
    static std::optional<std::filesystem::path> FindText(std::string_view path);
    static std::optional<std::string> LoadText(std::string_view path);
    static std::shared_ptr<TextRequest> LoadTextAsync(std::string_view path);

    static std::filesystem::path StreamingAssetPath(std::string_view relative);
    static std::optional<std::string> LoadStreamingAsset(std::string_view relative);

    // Files the game keeps in (or finds in) the data folder, by name relative to it.
    static bool DataFileExists(std::string_view relative);
    static std::optional<std::string> ReadDataFile(std::string_view relative);

    static std::filesystem::path SettingsPath(std::string_view className);
    // The settings asset as JSON. Nothing when absent (no log line) or malformed (one error line naming
    // the file). status, when given, tells which.
    static std::optional<nlohmann::json> LoadSettingsJson(std::string_view className,
                                                          SettingsStatus* status = nullptr);

    // A settings object: T{} with the asset's present keys decoded over it. Decoding goes through
    // MergeSettings(T&, const nlohmann::json&) when such a function is found by argument-dependent
    // lookup, else through the JSON library's from_json hook. An absent asset gives the defaults and
    // the warning "No instance of <ClassName> found, using default values"; a malformed one (or one
    // whose values do not decode) gives the defaults and one error line naming the file.
    template <typename T>
    static T LoadSettings(std::string_view className);

private:
    static void ReportSettingsDecodeError(std::string_view className, const std::exception& error);
};

template <typename T>
T Resources::LoadSettings(std::string_view className) {
    SettingsStatus status = SettingsStatus::Absent;
    std::optional<nlohmann::json> json = LoadSettingsJson(className, &status);
    if (status == SettingsStatus::Absent) {
        Log::Warning("No instance of " + std::string(className) + " found, using default values");
    }
    T value{};
    if (!json) return value;
    try {
        if constexpr (requires(T& t, const nlohmann::json& j) { MergeSettings(t, j); }) {
            MergeSettings(value, *json);
        } else {
            json->get_to(value);
        }
    } catch (const std::exception& error) {
        ReportSettingsDecodeError(className, error);
        return T{};
    }
    return value;
}

}  // namespace loom
