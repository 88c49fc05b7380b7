#pragma once

#include <memory>
#include <string>

namespace Modules::General::Utilities::StorageUtility {

// Text values by key.
class IStorage {
public:
    virtual ~IStorage() = default;
    virtual void Initialize() = 0;
    // "" when absent.
    virtual std::string Load(const std::string& key) = 0;
    // Kept until the preference store's next save.
    virtual void Save(const std::string& key, const std::string& value) = 0;
    // Deletes the key and saves the store at once.
    virtual void Remove(const std::string& key) = 0;
};

// Over the engine's key-value preference store.
class AndroidPlayerPrefsStorage : public IStorage {
public:
    void Initialize() override {}
    std::string Load(const std::string& key) override;
    void Save(const std::string& key, const std::string& value) override;
    void Remove(const std::string& key) override;
};

// The same behaviour, for runs inside the editor.
class EditorStorage final : public AndroidPlayerPrefsStorage {};

// Text values by key over a replaceable storage (the preference store's unless set).
class StorageUtility {
public:
    // Created once, on first use.
    static StorageUtility& Instance();

    std::string Load(const std::string& key);
    void Save(const std::string& key, const std::string& value);
    void Remove(const std::string& key);

    // Replaces the storage (null restores the preference store's); tests.
    void SetStorage(std::shared_ptr<IStorage> storage);

private:
    StorageUtility();
    std::shared_ptr<IStorage> Storage();

    std::shared_ptr<IStorage> concreteStorage_;
};

}  // namespace Modules::General::Utilities::StorageUtility
