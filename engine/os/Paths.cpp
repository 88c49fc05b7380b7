/*
 * Decides where the game's data and assets live, and keeps both answers, with the data folder's
 * lock, in one mutex-guarded state. A folder is worked out on its first read from the override or
 * the environment and then cached; setting or resetting it drops the cached value, so the next
 * read decides again. A data folder must also pass EnsurePrivateFolder, or a temporary one takes
 * its place. The mutex is not recursive, so code that holds it must not call a Paths method that
 * takes it. ApplyArguments has to run before the folders are read for its choice to hold from the
 * start.
 */
#include "engine/os/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <system_error>

#include <fmt/format.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/os/Log.h"

namespace fs = std::filesystem;

namespace loom {

namespace {

// The overrides are what a caller asked for; the resolved paths are what is in use and stay empty
// until the first read. lockFd is -1 while no lock is held.
struct PathState {
    std::mutex mutex;
    std::optional<fs::path> dataOverride;
    std::optional<fs::path> assetsOverride;
    std::optional<fs::path> dataResolved;
    std::optional<fs::path> assetsResolved;
    int lockFd = -1;
};

// The caller must hold state.mutex. Closing the descriptor is what gives up the flock lock, and
// doing so with none held is harmless.
void ReleaseLockLocked(PathState& state) {
    if (state.lockFd >= 0) ::close(state.lockFd);
    state.lockFd = -1;
}

PathState& State() {
    // Built on first use, which C++ makes thread-safe, so it also works when called during static
    // initialisation elsewhere.
    static PathState state;
    return state;
}

// Without XDG_DATA_HOME and HOME: a folder of this user's own under the temporary folder.
fs::path DefaultDataFolder(bool* shared) {
    *shared = false;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, since it would make the folder depend on the working
    // directory.
    if (xdg != nullptr && xdg[0] == '/') return fs::path(xdg) / "tavolin";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return fs::path(home) / ".local" / "share" / "tavolin";
    *shared = true;
    // The user id in the name keeps the folders of different users apart. Only this branch reports
    // the location as shared, which makes EnsurePrivateFolder refuse a link.
    return fs::temp_directory_path() / fmt::format("tavolin-{}", ::geteuid());
}

// Makes the folder (owner-only) or checks the one that exists: it must be a folder of this user's
// that nobody else can write into. Under the shared temporary folder a link is not taken either.
bool EnsurePrivateFolder(const fs::path& folder, bool shared) {
    std::error_code ec;
    struct stat st {};
    // lstat describes a link itself rather than its target, so the link test below can see it.
    if (::lstat(folder.c_str(), &st) != 0) {
        if (folder.has_parent_path()) fs::create_directories(folder.parent_path(), ec);
        // EEXIST is accepted because another process may have made the folder since the lstat. The
        // second lstat then sends that folder through the same checks as one found at the start.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            Log::Error(fmt::format("Paths: cannot create the data folder {}: {}", folder.string(), std::strerror(errno)));
            return false;
        }
        if (::lstat(folder.c_str(), &st) != 0) return false;
    }
    if (S_ISLNK(st.st_mode)) {
        if (shared) {
            Log::Error(fmt::format("Paths: the data folder {} is a link in the shared temporary folder; it is not used",
                                   folder.string()));
            return false;
        }
        // Outside the shared folder a link is followed; st now describes the target, so the type,
        // owner and mode checks below apply to that.
        if (::stat(folder.c_str(), &st) != 0) {
            Log::Error(fmt::format("Paths: the data folder {} is a broken link", folder.string()));
            return false;
        }
    }
    if (!S_ISDIR(st.st_mode)) {
        Log::Error(fmt::format("Paths: the data folder {} is not a folder; it is not used", folder.string()));
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        Log::Error(fmt::format("Paths: the data folder {} belongs to another user; it is not used", folder.string()));
        return false;
    }
    // Only the write bits of group and others count: mode 0755 passes, 0775 is refused.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        Log::Error(fmt::format("Paths: others can write into the data folder {}; it is not used (make it writable "
                               "by its owner only)",
                               folder.string()));
        return false;
    }
    return true;
}

// A data folder refused: a new private folder for this run, so that nothing is written where others
// could read or replace it.
fs::path PrivateFallbackFolder() {
    std::string pattern = (fs::temp_directory_path() / fmt::format("tavolin-{}-XXXXXX", ::geteuid())).string();
    // mkdtemp fills in the X characters within pattern itself and creates the folder with mode
    // 0700, so pattern is the final path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        Log::Error("Paths: cannot create a private data folder; the player's data will not be saved");
        return {};
    }
    Log::Error(fmt::format("Paths: using the private folder {} for this run; the player's data will not be kept "
                           "after it",
                           pattern));
    return pattern;
}

fs::path DefaultAssetsFolder() {
    const char* env = std::getenv("TAVOLIN_ASSETS");
    if (env != nullptr && env[0] != '\0') return fs::path(env);
    fs::path dir = Paths::ExecutableFolder();
    std::error_code ec;
    // Looks in the executable's folder and up to four above it: from /src/build/bin it tries
    // /src/build/bin/assets, /src/build/assets, then /src/assets. The root is its own parent,
    // which ends the climb early.
    for (int up = 0; up <= 4 && !dir.empty(); ++up) {
        if (fs::is_directory(dir / "assets", ec)) return dir / "assets";
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    return fs::current_path(ec) / "assets";
}

// Removes the first occurrence of the option from args. An absent option is no error: the result
// is true and value stays as it was.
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
            // Both the option and its value go, so later argument parsing sees neither.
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
        bool shared = false;
        fs::path folder = state.dataOverride ? *state.dataOverride : DefaultDataFolder(&shared);
        // The fallback is cached like a normal folder; otherwise each read would create another
        // temporary one.
        if (!EnsurePrivateFolder(folder, shared)) folder = PrivateFallbackFolder();
        state.dataResolved = std::move(folder);
    }
    return *state.dataResolved;
}

void Paths::SetDataFolder(const fs::path& folder) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // The lock belongs to the old folder, so it goes with it; a caller that wants the new folder
    // locked must call LockDataFolder again.
    ReleaseLockLocked(state);
    state.dataOverride = folder;
    state.dataResolved.reset();
}

void Paths::ResetDataFolder() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    ReleaseLockLocked(state);
    state.dataOverride.reset();
    state.dataResolved.reset();
}

bool Paths::LockDataFolder() {
    // Read before the mutex is taken here, because DataFolder takes the same one.
    const fs::path file = DataFolder() / kLockFileName;
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // flock treats a second open of the file as a rival even within one process, so without this
    // test a repeated call would fail against its own lock.
    if (state.lockFd >= 0) return true;
    // O_CLOEXEC keeps the descriptor out of started programs, where an inherited copy would hold
    // the lock after this process closed its own. O_NOFOLLOW refuses a link in place of the lock
    // file.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Error(fmt::format("Paths: cannot open the lock file {}: {}", file.string(), std::strerror(errno)));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read first, before formatting or close can change it.
        const bool held = errno == EWOULDBLOCK;
        Log::Error(held ? fmt::format("Paths: another process is using the data folder {}", file.parent_path().string())
                        : fmt::format("Paths: cannot lock {}: {}", file.string(), std::strerror(errno)));
        ::close(fd);
        return false;
    }
    state.lockFd = fd;
    return true;
}

bool Paths::HoldsDataFolderLock() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.lockFd >= 0;
}

// The argument must be relative: joining an absolute path would replace the data folder
// altogether.
fs::path Paths::DataFile(std::string_view relative) { return DataFolder() / fs::path(relative); }

bool Paths::DataFileExists(std::string_view relative) {
    std::error_code ec;
    return fs::is_regular_file(DataFile(relative), ec);
}

fs::path Paths::AssetsFolder() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // DefaultAssetsFolder runs under the mutex and calls ExecutableFolder, which therefore must
    // never take it.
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
    // The call stands before "&& ok" so that it runs even after a failed --data-dir; both options
    // are taken out and both errors logged.
    ok = TakeOption(args, "--assets-dir", assets) && ok;
    if (data) SetDataFolder(*data);
    if (assets) SetAssetsFolder(*assets);
    return ok;
}

ScopedDataFolder::ScopedDataFolder() {
    auto& state = State();
    {
        // The scope ends before SetDataFolder is called, which takes the mutex itself.
        std::lock_guard lock(state.mutex);
        hadOverride_ = state.dataOverride.has_value();
        if (hadOverride_) previous_ = *state.dataOverride;
        hadLock_ = state.lockFd >= 0;
    }
    std::string pattern = (fs::temp_directory_path() / "tavolin-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        Log::Error("ScopedDataFolder: cannot create a temporary folder");
        // Going on would leave the test working in the previous data folder, possibly the player's
        // own.
        std::abort();
    }
    path_ = pattern;
    Paths::SetDataFolder(path_);
    Paths::LockDataFolder();
}

ScopedDataFolder::~ScopedDataFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
    if (hadOverride_) {
        Paths::SetDataFolder(previous_);
    } else {
        Paths::ResetDataFolder();
    }
    // The constructor's SetDataFolder gave up the earlier lock, so it is taken again once the
    // previous folder is back.
    if (hadLock_) Paths::LockDataFolder();
}

}  // namespace loom
