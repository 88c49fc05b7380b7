/*
 * Implements disk access and two key-value stores, one over the engine's preferences and one over
 * a map in memory. Existence queries drop the error code and answer false, while deleting,
 * copying, moving and folder changes turn a failure into an IOException carrying the path and the
 * system's reason. Paths are used exactly as given; the folder from GetRootPath is not prepended
 * by the other methods.
 */
#include "platform/kiln/data/Storages.h"

#include "core/system/Exceptions.h"
#include "engine/os/Paths.h"
#include "engine/prefs/Preferences.h"
#include "platform/kiln/io/IOException.h"
#include "platform/kiln/storage/StorageService.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <linux/fs.h>

namespace Modules::Kiln::Data {

namespace fs = std::filesystem;
using IO::IOException;

const char* ToString(StorageScope scope) {
    switch (scope) {
        case StorageScope::Undefined: return "Undefined";
        case StorageScope::Roaming: return "Roaming";
        case StorageScope::Local: return "Local";
        case StorageScope::Cache: return "Cache";
    }
    // Reached by a value that is no enumerator, such as a cast of 4.
    return "Unknown";
}

CommonFileSystemStorage::CommonFileSystemStorage(RootResolver resolver) : resolver_(std::move(resolver)) {}

std::string CommonFileSystemStorage::GenericScopeLocation(StorageScope scope) {
    switch (scope) {
        // Builds the text without creating the folder: a data folder of /data/app gives
        // /data/app/Roaming.
        case StorageScope::Roaming: return (loom::Paths::DataFolder() / "Roaming").string();
        case StorageScope::Local: return (loom::Paths::DataFolder() / "Local").string();
        case StorageScope::Cache: return (loom::Paths::DataFolder() / "Cache").string();
        default:
            throw NotImplementedException(std::string("Unable to determine a root path for storage scope '$") +
                                          ToString(scope) + "'");
    }
}

std::string CommonFileSystemStorage::GetRootPath(StorageScope scope) {
    // A resolver given at construction wins even while a storage service is active. Without one
    // the service is looked up at each call, so a change of active service takes effect at once.
    return resolver_ ? resolver_(scope) : Storage::ActiveStorageService()->GetScopeLocation(scope);
}

bool CommonFileSystemStorage::FileExists(const std::string& path) {
    std::error_code error;
    // The error_code overload makes a missing path answer false instead of throwing. A symbolic
    // link is judged by its target.
    return fs::is_regular_file(path, error);
}

std::unique_ptr<IO::FileStream> CommonFileSystemStorage::CreateFile(const std::string& path) {
    return std::make_unique<IO::FileStream>(path, IO::FileStream::Mode::Create);
}

std::unique_ptr<IO::FileStream> CommonFileSystemStorage::OpenFile(const std::string& path) {
    return std::make_unique<IO::FileStream>(path, IO::FileStream::Mode::Open);
}

void CommonFileSystemStorage::DeleteFile(const std::string& path) {
    // ENOENT also covers a missing parent folder, so that counts as already deleted. unlink does
    // not remove folders, so a folder's path ends in the exception.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        throw IOException("Cannot delete '" + path + "': " + std::strerror(errno));
}

void CommonFileSystemStorage::CopyFile(const std::string& source, const std::string& destination) {
    std::error_code error;
    if (!fs::copy_file(source, destination, fs::copy_options::none, error))
        throw IOException("Cannot copy '" + source + "' to '" + destination + "': " + error.message());
}

// This is a plain rename, so a destination on another file system fails; there is no fallback to
// copy and delete.
void CommonFileSystemStorage::MoveFile(const std::string& source, const std::string& destination) {
    // rename() would replace an existing destination; the no-replace form refuses it.
    if (::syscall(SYS_renameat2, AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) != 0)
        throw IOException("Cannot move '" + source + "' to '" + destination + "': " + std::strerror(errno));
}

bool CommonFileSystemStorage::DirectoryExists(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

void CommonFileSystemStorage::CreateDirectory(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    // Tests the error code and not the return value, because create_directories returns false for
    // a folder that already exists, which is no failure here.
    if (error) throw IOException("Cannot create the folder '" + path + "': " + error.message());
}

void CommonFileSystemStorage::DeleteDirectory(const std::string& path) {
    std::error_code error;
    // Removes the whole tree, and a missing path is no error. A failure part-way does not bring
    // back what was already removed.
    fs::remove_all(path, error);
    if (error) throw IOException("Cannot delete the folder '" + path + "': " + error.message());
}

void CommonFileSystemStorage::SyncDirectory(const std::string& path) {
    // An empty path stands for the current folder. O_DIRECTORY makes open fail when the path names
    // a regular file.
    const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw IOException("Cannot open the folder '" + path + "': " + std::strerror(errno));
    const int result = ::fsync(fd);
    // close may overwrite errno, so the reason from fsync is kept first.
    const int saved = errno;
    ::close(fd);
    if (result != 0) throw IOException("Cannot flush the folder '" + path + "': " + std::strerror(saved));
}

bool PlayerPrefsStorage::ContainsKey(const std::string& key) { return loom::Preferences::HasKey(key); }

bool PlayerPrefsStorage::Remove(const std::string& key) {
    // This check supplies the result: false tells the caller that there was nothing to delete.
    if (!loom::Preferences::HasKey(key)) return false;
    loom::Preferences::DeleteKey(key);
    return true;
}

std::optional<std::string> PlayerPrefsStorage::TryGetValue(const std::string& key) {
    // Asking HasKey first keeps a stored empty text distinct from an absent key.
    if (!loom::Preferences::HasKey(key)) return std::nullopt;
    return loom::Preferences::GetString(key);
}

void PlayerPrefsStorage::Save() { loom::Preferences::Save(); }
std::string PlayerPrefsStorage::Get(const std::string& key) { return loom::Preferences::GetString(key); }
void PlayerPrefsStorage::Set(const std::string& key, const std::string& value) { loom::Preferences::SetString(key, value); }

std::optional<std::string> InMemoryKeyValueStorage::TryGetValue(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string InMemoryKeyValueStorage::Get(const std::string& key) { return TryGetValue(key).value_or(""); }

}  // namespace Modules::Kiln::Data
