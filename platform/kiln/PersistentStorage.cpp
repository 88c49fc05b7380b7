/*
 * Stores string values by key through an exchangeable backend and logs each operation. Get(),
 * Set() and Remove() ask the current backend for the preferences object on each call; the two
 * writing ones then record a change in an editor and commit it. If no backend was set, one that
 * keeps its data in memory is created on first use. That backend guards its files, its commit
 * count and its switchable faults with one mutex, which its preferences and editors share.
 */
#include "platform/kiln/PersistentStorage.h"

#include <stdexcept>

#include "core/helpers/CustomDebug.h"

namespace Modules::Kiln {

using Modules::General::CustomDebug;

namespace {
// Guards the slot below, which must be touched only with this lock held.
std::mutex backendMutex;
// A local static is built on first use, so the slot is ready even for code that runs during static
// initialisation.
std::shared_ptr<IPersistentStorageBackend>& BackendSlot() {
    static std::shared_ptr<IPersistentStorageBackend> backend;
    return backend;
}
const char* TrueFalse(bool value) { return value ? "True" : "False"; }
}  // namespace

// Setting null drops the current backend, and the next use then creates a fresh, empty one in
// memory.
void PersistentStorage::SetBackend(std::shared_ptr<IPersistentStorageBackend> backend) {
    std::lock_guard lock(backendMutex);
    BackendSlot() = std::move(backend);
}

std::shared_ptr<IPersistentStorageBackend> PersistentStorage::Backend() {
    std::lock_guard lock(backendMutex);
    if (!BackendSlot()) BackendSlot() = std::make_shared<InMemoryPersistentStorageBackend>();
    // Returns a copy of the pointer, so a caller can finish with its backend even if another
    // thread replaces it meanwhile.
    return BackendSlot();
}

std::shared_ptr<ISharedPreferences> PersistentStorage::GetSharedPreferences() {
    return Backend()->GetSharedPreferences(SharedPreferencesFileName, 0);
}

// A missing key, a failed read and absent preferences all give an empty text. Only the read is
// inside the try block; an exception from opening the preferences goes on to the caller.
std::string PersistentStorage::Get(const std::string& key) {
    std::string value;
    if (auto preferences = GetSharedPreferences()) {
        try {
            value = preferences->GetString(key, "").value_or("");
        } catch (const std::exception& error) {
            CustomDebug::Write(General::LogLevel::Warning,
                               "Persistent Storage: reading key " + key + " failed (" + error.what() + "); empty value");
            value.clear();
        }
    }
    CustomDebug::Log("Persistent Storage: Get " + value + " for key " + key);
    return value;
}

// False means that there were no preferences or that the commit was refused. Exceptions from the
// backend are not caught here.
bool PersistentStorage::Set(const std::string& key, const std::string& value) {
    bool result = false;
    if (auto preferences = GetSharedPreferences()) {
        auto editor = preferences->Edit();
        editor->PutString(key, value);
        result = editor->Commit();
    }
    CustomDebug::Log(std::string("Persistent Storage: Set with result ") + TrueFalse(result) + " for key " + key +
                     " and value " + value);
    return result;
}

bool PersistentStorage::Remove(const std::string& key) {
    bool result = false;
    if (auto preferences = GetSharedPreferences()) {
        auto editor = preferences->Edit();
        editor->Remove(key);
        result = editor->Commit();
    }
    CustomDebug::Log(std::string("Persistent Storage: Remove with result ") + TrueFalse(result) + " for key " + key);
    return result;
}

// --- in memory ---

class InMemoryPersistentStorageBackend::Editor final : public ISharedPreferencesEditor {
public:
    Editor(std::shared_ptr<InMemoryPersistentStorageBackend> owner, std::string name)
        : keep_(std::move(owner)), owner_(*keep_), name_(std::move(name)) {}
    // Changes are only collected here, one per key with the last one winning: PutString("a", "1")
    // followed by Remove("a") leaves just the removal.
    void PutString(const std::string& key, const std::string& value) override { changes_[key] = value; }
    void Remove(const std::string& key) override { changes_[key] = std::nullopt; }
    bool Commit() override {
        std::lock_guard lock(owner_.mutex_);
        // Returns before changes_ is touched, so the same editor can commit them later once the
        // fault is lifted.
        if (owner_.faults_.commitFails) return false;
        auto& file = owner_.files_[name_];
        for (const auto& [key, value] : changes_) {
            if (value) file[key] = *value;
            else file.erase(key);
        }
        // Emptied so that a second commit on this editor does not write old values over newer
        // ones; that commit still counts.
        changes_.clear();
        ++owner_.commits_;
        return true;
    }

private:
    // Keeps the backend alive as long as the editor exists. It must stay declared before owner_,
    // which is initialised from it.
    std::shared_ptr<InMemoryPersistentStorageBackend> keep_;
    InMemoryPersistentStorageBackend& owner_;
    std::string name_;
    std::map<std::string, std::optional<std::string>> changes_;
};

class InMemoryPersistentStorageBackend::Preferences final : public ISharedPreferences {
public:
    Preferences(std::shared_ptr<InMemoryPersistentStorageBackend> owner, std::string name)
        : keep_(std::move(owner)), owner_(*keep_), name_(std::move(name)) {}
    // Sees committed values only; what an editor still holds is not visible here.
    std::optional<std::string> GetString(const std::string& key, const std::string& defaultValue) override {
        std::lock_guard lock(owner_.mutex_);
        if (owner_.faults_.readThrows) throw std::runtime_error("preferences read failed");
        const auto& file = owner_.files_[name_];
        auto it = file.find(key);
        return it == file.end() ? defaultValue : it->second;
    }
    std::unique_ptr<ISharedPreferencesEditor> Edit() override {
        {
            std::lock_guard lock(owner_.mutex_);
            if (owner_.faults_.editThrows) throw std::runtime_error("preferences edit failed");
        }
        // The editor gets its own share of the backend and may therefore outlive this object.
        return std::make_unique<Editor>(keep_, name_);
    }

private:
    std::shared_ptr<InMemoryPersistentStorageBackend> keep_;
    InMemoryPersistentStorageBackend& owner_;
    std::string name_;
};

std::shared_ptr<ISharedPreferences> InMemoryPersistentStorageBackend::GetSharedPreferences(const std::string& name, int) {
    {
        std::lock_guard lock(mutex_);
        if (faults_.openThrows) throw std::runtime_error("preferences could not be opened");
        if (faults_.noPreferences) return nullptr;
    }
    // shared_from_this() requires that the backend is owned by a shared_ptr, as the one made in
    // PersistentStorage::Backend() is.
    return std::make_shared<Preferences>(shared_from_this(), name);
}

// Also affects preferences and editors already handed out, since they look at the faults on each
// call.
void InMemoryPersistentStorageBackend::SetFaults(Faults faults) {
    std::lock_guard lock(mutex_);
    faults_ = faults;
}

// Gives a copy taken under the lock, so later commits do not change it. An unknown name gives an
// empty map and is not added to the files.
std::map<std::string, std::string> InMemoryPersistentStorageBackend::Values(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = files_.find(name);
    return it == files_.end() ? std::map<std::string, std::string>{} : it->second;
}

// Counts successful commits over all names, including those without changes.
int InMemoryPersistentStorageBackend::Commits() const {
    std::lock_guard lock(mutex_);
    return commits_;
}

}  // namespace Modules::Kiln
