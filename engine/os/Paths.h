#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace loom {

// Where the game keeps its data and finds its packaged assets.
//
// Data folder: the --data-dir argument or SetDataFolder when given, else $XDG_DATA_HOME/tavolin, else
// ~/.local/share/tavolin, else a folder "tavolin-<user id>" of the temporary folder. It is created
// (owner-only permissions) the first time DataFolder() is read. A folder that exists must belong to the
// user and be writable by the owner only; otherwise it is refused with an error line and a new private
// temporary folder serves this run.
// Assets folder: SetAssetsFolder when given, else $TAVOLIN_ASSETS, else the first "assets" folder found
// beside the executable or up to four folders above it (so a build tree finds the source tree's assets).
// Safe to read from any thread; set the folders at start-up, before other threads read them.
class Paths {
public:
    static std::filesystem::path DataFolder();
    static void SetDataFolder(const std::filesystem::path& folder);
    // Forgets an override; the next read takes the environment's default again.
    static void ResetDataFolder();
    // DataFolder() / relative (not checked for existence).
    static std::filesystem::path DataFile(std::string_view relative);
    // True when a regular file exists at DataFile(relative).
    static bool DataFileExists(std::string_view relative);

    // One writer per data folder: takes the lock file "tavolin.lock" of the data folder for the rest of
    // the process (released when the data folder changes). False, with an error line, when another
    // process holds it. A process that holds it may clean up what a crashed writer left.
    static constexpr const char* kLockFileName = "tavolin.lock";
    static bool LockDataFolder();
    static bool HoldsDataFolderLock();

    static std::filesystem::path AssetsFolder();
    static void SetAssetsFolder(const std::filesystem::path& folder);
    static void ResetAssetsFolder();
    // AssetsFolder() / "StreamingAssets".
    static std::filesystem::path StreamingAssetsFolder();

    // The folder of the running executable (empty when it cannot be told).
    static std::filesystem::path ExecutableFolder();

    // Takes "--data-dir <dir>", "--data-dir=<dir>", "--assets-dir <dir>" and "--assets-dir=<dir>" out of
    // args and applies them. Returns false, with an error line, when an option lacks its value.
    static bool ApplyArguments(std::vector<std::string>& args);
};

// Test helper: a fresh, empty temporary data folder in use (and locked, as the game's own) while the
// object lives; removed afterwards, and the previous data folder restored.
class ScopedDataFolder {
public:
    ScopedDataFolder();
    ~ScopedDataFolder();
    ScopedDataFolder(const ScopedDataFolder&) = delete;
    ScopedDataFolder& operator=(const ScopedDataFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
    bool hadOverride_ = false;
    bool hadLock_ = false;
};

}  // namespace loom
