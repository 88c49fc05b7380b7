#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace Modules::Kiln {

// An open editor of a preferences file: changes gather until Commit writes them synchronously.
class ISharedPreferencesEditor {
public:
    virtual ~ISharedPreferencesEditor() = default;
    virtual void PutString(const std::string& key, const std::string& value) = 0;
    virtual void Remove(const std::string& key) = 0;
    // True when the changes reached the file.
    virtual bool Commit() = 0;
};

// One opened preferences file. Any call may throw (the platform's own failures).
class ISharedPreferences {
public:
    virtual ~ISharedPreferences() = default;
    // The text under key, or defaultValue; none when the file holds a null text.
    virtual std::optional<std::string> GetString(const std::string& key, const std::string& defaultValue) = 0;
    virtual std::unique_ptr<ISharedPreferencesEditor> Edit() = 0;
};

// Where the preferences file lives: the device's activity on the native side, memory in tests.
class IPersistentStorageBackend {
public:
    virtual ~IPersistentStorageBackend() = default;
    // Opens the file "persistent_storage" in private mode; null when no preferences object can be had.
    // May throw.
    virtual std::shared_ptr<ISharedPreferences> GetSharedPreferences(const std::string& name, int mode) = 0;
};

// Text values by text key in a private preferences file of their own, apart from the engine's preference
// store; they survive restarts. The file is opened anew on every call and nothing is cached here.
class PersistentStorage {
public:
    PersistentStorage() = delete;

    static constexpr const char* SharedPreferencesFileName = "persistent_storage";

    // The value under key, else "". A failing read of the value gives "" (logged); a failure to open the
    // file reaches the caller.
    static std::string Get(const std::string& key);
    // Stores and commits; the commit's result. False without writing when no file can be opened. Failures
    // of the platform calls reach the caller.
    static bool Set(const std::string& key, const std::string& value);
    // Removes and commits; as Set.
    static bool Remove(const std::string& key);

    static std::shared_ptr<ISharedPreferences> GetSharedPreferences();

    // The back-end in use: an in-memory one until another is installed (the launcher installs the
    // native one). Null restores a fresh in-memory back-end.
    static void SetBackend(std::shared_ptr<IPersistentStorageBackend> backend);
    static std::shared_ptr<IPersistentStorageBackend> Backend();
};

// Preferences kept in memory, shared by every open of the same name. Failures can be set up to stand in
// for a broken platform: no preferences object, a throwing open, read or commit, a failed commit.
class InMemoryPersistentStorageBackend final : public IPersistentStorageBackend,
                                               public std::enable_shared_from_this<InMemoryPersistentStorageBackend> {
public:
    std::shared_ptr<ISharedPreferences> GetSharedPreferences(const std::string& name, int mode) override;

    struct Faults {
        bool noPreferences = false;
        bool openThrows = false;
        bool readThrows = false;
        bool editThrows = false;
        bool commitFails = false;
    };
    void SetFaults(Faults faults);
    std::map<std::string, std::string> Values(const std::string& name = PersistentStorage::SharedPreferencesFileName) const;
    int Commits() const;

private:
    class Preferences;
    class Editor;

    mutable std::mutex mutex_;
    Faults faults_;
    std::map<std::string, std::map<std::string, std::string>> files_;
    int commits_ = 0;
};

}  // namespace Modules::Kiln
