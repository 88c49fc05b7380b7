#include "engine/os/Paths.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>

#include <fmt/format.h>
#include <unistd.h>

#include "engine/os/Log.h"

namespace fs = std::filesystem;

namespace loom {

namespace {

struct PathState {
    std::mutex mutex;
    std::optional<fs::path> dataOverride;
    std::optional<fs::path> assetsOverride;
    std::optional<fs::path> dataResolved;
    std::optional<fs::path> assetsResolved;
};

PathState& State() {
    static PathState state;
    return state;
}

fs::path DefaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return fs::path(xdg) / "tavolin";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return fs::path(home) / ".local" / "share" / "tavolin";
    return fs::temp_directory_path() / "tavolin";
}

void CreateDataFolder(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return;
    fs::create_directories(folder, ec);
    if (ec) {
        Log::Error(fmt::format("Paths: cannot create the data folder {}: {}", folder.string(), ec.message()));
        return;
    }
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
}

fs::path DefaultAssetsFolder() {
    const char* env = std::getenv("TAVOLIN_ASSETS");
    if (env != nullptr && env[0] != '\0') return fs::path(env);
    fs::path dir = Paths::ExecutableFolder();
    std::error_code ec;
    for (int up = 0; up <= 4 && !dir.empty(); ++up) {
        if (fs::is_directory(dir / "assets", ec)) return dir / "assets";
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    return fs::current_path(ec) / "assets";
}

bool TakeOption(std::vector<std::string>& args, std::string_view name, std::optional<std::string>& value) {
    const std::string withEquals = std::string(name) + "=";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == name) {
            if (i + 1 >= args.size()) {
                Log::Error(fmt::format("{} needs a folder", name));
                args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
                return false;
            }
            value = args[i + 1];
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
            return true;
        }
        if (args[i].rfind(withEquals, 0) == 0) {
            value = args[i].substr(withEquals.size());
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
            if (value->empty()) {
                Log::Error(fmt::format("{} needs a folder", name));
                return false;
            }
            return true;
        }
    }
    return true;
}

}  // namespace

fs::path Paths::DataFolder() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.dataResolved) {
        state.dataResolved = state.dataOverride ? *state.dataOverride : DefaultDataFolder();
        CreateDataFolder(*state.dataResolved);
    }
    return *state.dataResolved;
}

void Paths::SetDataFolder(const fs::path& folder) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.dataOverride = folder;
    state.dataResolved.reset();
}

void Paths::ResetDataFolder() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.dataOverride.reset();
    state.dataResolved.reset();
}

fs::path Paths::DataFile(std::string_view relative) { return DataFolder() / fs::path(relative); }

bool Paths::DataFileExists(std::string_view relative) {
    std::error_code ec;
    return fs::is_regular_file(DataFile(relative), ec);
}

fs::path Paths::AssetsFolder() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.assetsResolved) state.assetsResolved = state.assetsOverride ? *state.assetsOverride : DefaultAssetsFolder();
    return *state.assetsResolved;
}

void Paths::SetAssetsFolder(const fs::path& folder) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.assetsOverride = folder;
    state.assetsResolved.reset();
}

void Paths::ResetAssetsFolder() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.assetsOverride.reset();
    state.assetsResolved.reset();
}

fs::path Paths::StreamingAssetsFolder() { return AssetsFolder() / "StreamingAssets"; }

fs::path Paths::ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path();
}

bool Paths::ApplyArguments(std::vector<std::string>& args) {
    std::optional<std::string> data;
    std::optional<std::string> assets;
    bool ok = TakeOption(args, "--data-dir", data);
    ok = TakeOption(args, "--assets-dir", assets) && ok;
    if (data) SetDataFolder(*data);
    if (assets) SetAssetsFolder(*assets);
    return ok;
}

ScopedDataFolder::ScopedDataFolder() {
    auto& state = State();
    {
        std::lock_guard lock(state.mutex);
        hadOverride_ = state.dataOverride.has_value();
        if (hadOverride_) previous_ = *state.dataOverride;
    }
    std::string pattern = (fs::temp_directory_path() / "tavolin-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        Log::Error("ScopedDataFolder: cannot create a temporary folder");
        std::abort();
    }
    path_ = pattern;
    Paths::SetDataFolder(path_);
}

ScopedDataFolder::~ScopedDataFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
    if (hadOverride_) {
        Paths::SetDataFolder(previous_);
    } else {
        Paths::ResetDataFolder();
    }
}

}  // namespace loom
