/*
 * Finds and reads packaged assets, settings and data files by relative name. Most lookups pass the
 * name through SafeRelative, join it to a base folder, check for a regular file and then read it;
 * a failure comes back as an empty optional. LoadTextAsync runs the same LoadText on a single
 * loader thread and posts the result to the main-thread queue, so its request completes only when
 * that queue is drained.
 */
#include "engine/resources/Resources.h"

#include <functional>

#include <fmt/format.h>

#include "engine/os/Files.h"
#include "engine/os/Paths.h"
#include "engine/runtime/JobThread.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/os/JsonLimits.h"

namespace fs = std::filesystem;

namespace loom {

namespace {

// Tried in this order; the empty entry comes last, so a name that already has its extension is
// found after the three longer forms fail.
constexpr const char* kTextExtensions[] = {".txt", ".json", ".bytes", ""};

// A relative path that stays inside its folder, or nothing.
std::optional<fs::path> SafeRelative(std::string_view name, const char* what) {
    fs::path rel(name);
    // On Windows "C:x" counts as relative, yet joining it to a folder would discard that folder,
    // hence the separate root name test.
    bool ok = !name.empty() && rel.is_relative() && !rel.has_root_name();
    for (const auto& part : rel) {
        // Any ".." is refused, even in "a/../b", which would end up inside the folder.
        if (part == "..") ok = false;
    }
    if (!ok) {
        Log::Warning(fmt::format("Resources: refused {} name \"{}\"", what, name));
        return std::nullopt;
    }
    return rel;
}

// The error_code form does not throw on a failed lookup; it just counts as no file.
bool IsFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// The one loader thread of the engine: reads files in the order they were asked for.
JobThread& Loader() {
    MainThreadQueue::Shared();  // constructed first, so it outlives the loader at exit
    static JobThread loader;
    return loader;
}

}  // namespace

float TextRequest::Progress() const {
    switch (stage_.load(std::memory_order_acquire)) {
        case 0: return 0.0f;
        case 1: return 0.9f;
        default: return 1.0f;
    }
}

std::optional<fs::path> Resources::FindText(std::string_view path) {
    auto rel = SafeRelative(path, "text asset");
    if (!rel) return std::nullopt;
    const fs::path base = Paths::AssetsFolder() / *rel;
    for (const char* extension : kTextExtensions) {
        fs::path candidate = base;
        // += appends to the name and replaces nothing: "a.b" is tried as "a.b.txt", not "a.txt".
        candidate += extension;
        if (IsFile(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = FindText(path);
    if (!file) return std::nullopt;
    auto text = Files::Read(*file);
    if (!text) Log::Error(fmt::format("Resources: cannot read {}", file->string()));
    return text;
}

std::shared_ptr<TextRequest> Resources::LoadTextAsync(std::string_view path) {
    auto request = std::make_shared<TextRequest>(std::string(path));
    // The lambdas hold the shared pointer, so the request outlives a caller that drops it.
    Loader().Enqueue([request] {
        // The text stays in a local here because text_ is a plain field without a lock; only the
        // posted callback writes it.
        auto text = LoadText(request->path_);
        request->stage_.store(1, std::memory_order_release);
        MainThreadQueue::Shared().Post([request, text = std::move(text)]() mutable {
            request->text_ = std::move(text);
            request->stage_.store(2, std::memory_order_release);
            // Stored after text_, with release order, so a reader that sees IsDone() true through
            // its acquire load also sees the finished text.
            request->done_.store(true, std::memory_order_release);
        });
    });
    return request;
}

fs::path Resources::StreamingAssetPath(std::string_view relative) {
    return Paths::StreamingAssetsFolder() / fs::path(relative);
}

std::optional<std::string> Resources::LoadStreamingAsset(std::string_view relative) {
    auto rel = SafeRelative(relative, "streaming asset");
    if (!rel) return std::nullopt;
    const fs::path path = Paths::StreamingAssetsFolder() / *rel;
    if (!IsFile(path)) return std::nullopt;
    return Files::Read(path);
}

bool Resources::DataFileExists(std::string_view relative) {
    auto rel = SafeRelative(relative, "data file");
    return rel && IsFile(Paths::DataFolder() / *rel);
}

std::optional<std::string> Resources::ReadDataFile(std::string_view relative) {
    auto rel = SafeRelative(relative, "data file");
    if (!rel) return std::nullopt;
    const fs::path path = Paths::DataFolder() / *rel;
    if (!IsFile(path)) return std::nullopt;
    return Files::Read(path);
}

fs::path Resources::SettingsPath(std::string_view className) {
    return Paths::AssetsFolder() / "Settings" / (std::string(className) + ".json");
}

std::optional<nlohmann::json> Resources::LoadSettingsJson(std::string_view className, SettingsStatus* status) {
    auto report = [status](SettingsStatus s) {
        if (status != nullptr) *status = s;
    };
    const bool simpleName = !className.empty() && className.find_first_of("/\\") == std::string_view::npos &&
                            className != "." && className != "..";
    // A name with a separator, or "." or "..", never gets into a path; the test below then reports
    // Absent without looking at the disk.
    const fs::path path = SettingsPath(simpleName ? className : "?");
    if (!simpleName || !IsFile(path)) {
        report(SettingsStatus::Absent);
        return std::nullopt;
    }
    auto text = Files::Read(path);
    nlohmann::json json = text ? ParseOutsideJsonOrDiscarded(*text) : nlohmann::json();
    // A file that exists but cannot be read counts as Malformed too, so Absent keeps meaning that
    // there is no such file.
    if (!text || json.is_discarded() || !json.is_object()) {
        Log::Error(fmt::format("Resources: the settings asset {} is not a JSON object; using default values",
                               path.string()));
        report(SettingsStatus::Malformed);
        return std::nullopt;
    }
    report(SettingsStatus::Loaded);
    return json;
}

void Resources::ReportSettingsDecodeError(std::string_view className, const std::exception& error) {
    Log::Error(fmt::format("Resources: the settings asset {} does not decode ({}); using default values",
                           SettingsPath(className).string(), error.what()));
}

}  // namespace loom
