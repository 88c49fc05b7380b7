/*
 * Keeps text values by key behind one shared object that forwards to an exchangeable storage. Each
 * load, save or remove takes a copy of the storage pointer under a mutex, then calls the storage
 * with the mutex released.
 */
#include "platform/utilities/StorageUtility.h"

#include <mutex>

#include "core/state/CustomPlayerPrefs.h"

namespace Modules::General::Utilities::StorageUtility {

namespace {
std::mutex storageMutex;
}

std::string AndroidPlayerPrefsStorage::Load(const std::string& key) { return CustomPlayerPrefs::GetString(key); }

void AndroidPlayerPrefsStorage::Save(const std::string& key, const std::string& value) {
    CustomPlayerPrefs::SetString(key, value);
}

void AndroidPlayerPrefsStorage::Remove(const std::string& key) { CustomPlayerPrefs::DeleteKey(key); }

StorageUtility& StorageUtility::Instance() {
    // Allocated once and never deleted, so no destructor runs for it at exit.
    static StorageUtility* instance = new StorageUtility();
    return *instance;
}

StorageUtility::StorageUtility() { SetStorage(nullptr); }

void StorageUtility::SetStorage(std::shared_ptr<IStorage> storage) {
    if (!storage) storage = std::make_shared<AndroidPlayerPrefsStorage>();
    // Initialised before it is published, so no other thread can obtain a storage that is not
    // ready.
    storage->Initialize();
    std::lock_guard lock(storageMutex);
    concreteStorage_ = std::move(storage);
}

std::shared_ptr<IStorage> StorageUtility::Storage() {
    // The copy keeps the old storage alive for a call in progress when SetStorage replaces it.
    std::lock_guard lock(storageMutex);
    return concreteStorage_;
}

std::string StorageUtility::Load(const std::string& key) { return Storage()->Load(key); }
void StorageUtility::Save(const std::string& key, const std::string& value) { Storage()->Save(key, value); }
void StorageUtility::Remove(const std::string& key) { Storage()->Remove(key); }

}  // namespace Modules::General::Utilities::StorageUtility
