/*
 * Declares two independent storage abstractions, one for files and folders and one for text values
 * under text keys, with their implementations. File callers ask for a scope's root folder, then
 * pass complete paths to the other operations. To make a rename or creation last through a crash,
 * the caller flushes the containing folder as a separate step. Key-value callers change entries
 * first and then call Save, which is a real step for the preference store and does nothing in
 * memory.
 */
#pragma once

#include "platform/kiln/io/Stream.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Modules::Kiln::Data {

// Undefined is 0, so a value-initialised scope names no folder and GenericScopeLocation rejects
// it.
enum class StorageScope { Undefined = 0, Roaming = 1, Local = 2, Cache = 3 };
// Returns a string literal, so the caller must not free it.
const char* ToString(StorageScope scope);

// Covers files alone; code that also needs folders takes the derived interface.
class IFileSystemStorage {
public:
    virtual ~IFileSystemStorage() = default;
    virtual std::string GetRootPath(StorageScope scope) = 0;
    virtual bool FileExists(const std::string& path) = 0;
    virtual std::unique_ptr<IO::FileStream> CreateFile(const std::string& path) = 0;
    // The caller owns the returned stream, which is independent of the storage's lifetime as far
    // as ownership goes.
    virtual std::unique_ptr<IO::FileStream> OpenFile(const std::string& path) = 0;
    // An absent file is no error.
    virtual void DeleteFile(const std::string& path) = 0;
    // Both fail (IOException) when the destination exists.
    virtual void CopyFile(const std::string& source, const std::string& destination) = 0;
    // Implementations must refuse an existing destination as part of the move itself; a separate
    // FileExists check would leave a gap in which another process could create it.
    virtual void MoveFile(const std::string& source, const std::string& destination) = 0;
};

class IHierarchicalFileSystemStorage : public IFileSystemStorage {
public:
    virtual bool DirectoryExists(const std::string& path) = 0;
    virtual void CreateDirectory(const std::string& path) = 0;
    // Deletes the contents too, so the folder need not be empty.
    virtual void DeleteDirectory(const std::string& path) = 0;
    // Flushes a folder's entries (renames, creations) to disk.
    virtual void SyncDirectory(const std::string& path) = 0;
};

// The device's file system. Scope roots come from the resolver given, else from the active application
// host's storage service (InvalidOperationException without one).
class CommonFileSystemStorage final : public IHierarchicalFileSystemStorage {
public:
    using RootResolver = std::function<std::string(StorageScope)>;
    // The default is an empty function, which GetRootPath tests to choose the storage service
    // instead.
    explicit CommonFileSystemStorage(RootResolver resolver = {});

    std::string GetRootPath(StorageScope scope) override;
    bool FileExists(const std::string& path) override;
    std::unique_ptr<IO::FileStream> CreateFile(const std::string& path) override;
    std::unique_ptr<IO::FileStream> OpenFile(const std::string& path) override;
    void DeleteFile(const std::string& path) override;
    void CopyFile(const std::string& source, const std::string& destination) override;
    void MoveFile(const std::string& source, const std::string& destination) override;
    bool DirectoryExists(const std::string& path) override;
    void CreateDirectory(const std::string& path) override;
    void DeleteDirectory(const std::string& path) override;
    void SyncDirectory(const std::string& path) override;

    // "<data folder>/Roaming", "<data folder>/Local", "<data folder>/Cache"; Undefined fails with
    // NotImplementedException "Unable to determine a root path for storage scope '$Undefined'".
    static std::string GenericScopeLocation(StorageScope scope);

private:
    // Set at construction and not changed afterwards by the methods here.
    RootResolver resolver_;
};

class IKeyValueStorage {
public:
    virtual ~IKeyValueStorage() = default;
    virtual bool ContainsKey(const std::string& key) = 0;
    virtual bool Remove(const std::string& key) = 0;
    // Unlike Get, tells an absent key from one stored with empty text.
    virtual std::optional<std::string> TryGetValue(const std::string& key) = 0;
    virtual void Save() = 0;
    virtual std::string Get(const std::string& key) = 0;  // empty text when absent
    virtual void Set(const std::string& key, const std::string& value) = 0;
};

// The engine's preference store.
class PlayerPrefsStorage final : public IKeyValueStorage {
public:
    bool ContainsKey(const std::string& key) override;
    bool Remove(const std::string& key) override;
    std::optional<std::string> TryGetValue(const std::string& key) override;
    void Save() override;
    std::string Get(const std::string& key) override;
    void Set(const std::string& key, const std::string& value) override;
};

// Keeps entries for the life of the object and takes no lock, so callers sharing it between
// threads must synchronise.
class InMemoryKeyValueStorage final : public IKeyValueStorage {
public:
    bool ContainsKey(const std::string& key) override { return values_.count(key) > 0; }
    // erase returns the number of entries removed, 0 or 1 in a map, which gives the result without
    // a separate lookup.
    bool Remove(const std::string& key) override { return values_.erase(key) > 0; }
    std::optional<std::string> TryGetValue(const std::string& key) override;
    void Save() override {}
    std::string Get(const std::string& key) override;
    // operator[] inserts a missing key and overwrites an existing one, so the last value set wins.
    void Set(const std::string& key, const std::string& value) override { values_[key] = value; }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace Modules::Kiln::Data
