#pragma once

#include "core/system/Exceptions.h"
#include "core/system/Type.h"
#include "platform/kiln/data/Storages.h"
#include "platform/kiln/serialization/Serializers.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Modules::Kiln::Data {

enum class DataSourceBackupMode { Disabled = 0, KeepPreviousCopy = 1 };
enum class DataSourceFileKind { Actual = 0, Backup = 1, Temp = 2 };

class IDataSource;

// A persisted model: a class deriving from DataModel with to_json / from_json for its members. Reading
// makes a fresh model and assigns what the document holds, so lists are replaced, never extended.
class DataModel {
public:
    virtual ~DataModel() = default;
    // The source it was loaded from (none for a model made by other code).
    std::shared_ptr<IDataSource> DataSource() const { return dataSource_.lock(); }
    void SetDataSource(const std::shared_ptr<IDataSource>& source) { dataSource_ = source; }
    virtual void OnAfterLoad() {}
    virtual void OnBeforeSave() {}
    // Closes its source, saving.
    virtual void Close();
    bool Save();

private:
    std::weak_ptr<IDataSource> dataSource_;
};

class IDataSource : public std::enable_shared_from_this<IDataSource> {
public:
    virtual ~IDataSource() = default;
    virtual const std::string& Identifier() const = 0;
    virtual std::shared_ptr<Data::DataModel> UntypedDataModel() const = 0;
    virtual std::string DataModelType() const = 0;
    virtual bool IsLoaded() const = 0;
    virtual bool IsExists() = 0;
    virtual void Load() = 0;
    virtual bool Save() = 0;
    virtual void Delete() = 0;
    virtual void Close(bool save) = 0;
};

template <class T>
class IDataSourceOf : public IDataSource {
public:
    virtual std::shared_ptr<T> DataModel() const = 0;
};

namespace DataSourceUtilities {
template <class T>
std::string GetIdentifierFromType() {
    return Modules::General::TypeOf<T>().Name();
}
inline std::string GetPathFromIdentifier(const std::string& identifier) { return identifier + ".dat"; }
// The error line and a second line with the failure's details.
void LogFailure(const std::string& line, const std::exception_ptr& error);
}  // namespace DataSourceUtilities

// Load, save and close around the two operations each kind of source supplies.
template <class T>
class DataSource : public IDataSourceOf<T> {
public:
    explicit DataSource(std::string identifier)
        : identifier_(identifier.empty() ? DataSourceUtilities::GetIdentifierFromType<T>() : std::move(identifier)) {}

    const std::string& Identifier() const override { return identifier_; }
    std::shared_ptr<T> DataModel() const override { return model_; }
    std::shared_ptr<Data::DataModel> UntypedDataModel() const override { return model_; }
    std::string DataModelType() const override { return Modules::General::TypeOf<T>().FullName(); }
    bool IsLoaded() const override { return model_ != nullptr; }

    void Load() override {
        if (model_) return;
        std::shared_ptr<T> model = LoadDataModel();
        if (!model) model = std::make_shared<T>();
        model->OnAfterLoad();
        model->SetDataSource(this->shared_from_this());
        model_ = std::move(model);
    }

    bool Save() override {
        if (!model_) return false;
        model_->OnBeforeSave();
        return SaveDataModel(*model_);
    }

    void Close(bool save) override {
        if (!model_) return;
        if (save) Save();
        model_.reset();
    }

protected:
    // The decoded model, or none when there is nothing readable.
    virtual std::shared_ptr<T> LoadDataModel() = 0;
    virtual bool SaveDataModel(const T& model) = 0;

    // A document read into a fresh T; none (with the failure logged) when it does not fit.
    static std::shared_ptr<T> Decode(const nlohmann::json& document, const std::string& where) {
        try {
            auto model = std::make_shared<T>();
            from_json(document, *model);
            return model;
        } catch (...) {
            DataSourceUtilities::LogFailure("Failed to deserialize object from " + where + ". See below for details.",
                                            std::current_exception());
            return nullptr;
        }
    }
    static nlohmann::json Encode(const T& model) {
        nlohmann::json document = nlohmann::json::object();
        to_json(document, model);
        return document;
    }

private:
    std::string identifier_;
    std::shared_ptr<T> model_;
};

// The files of one file data source: where they are and how a document is read and written, with the
// previous copy kept as a backup. Saving writes Temp and flushes it to disk before the renames and the
// folder after them; an Actual that could not be read is dropped, never moved over a good Backup; the moves
// refuse to replace an existing file.
class FileSystemDataSourceFiles {
public:
    FileSystemDataSourceFiles(std::string path, std::shared_ptr<IFileSystemStorage> storage,
                              std::shared_ptr<Serialization::ISerializer> serializer, StorageScope scope,
                              DataSourceBackupMode backupMode);

    std::string GetAbsolutePath(DataSourceFileKind kind);
    std::string AbsolutePath();
    StorageScope Scope() const { return scope_; }
    DataSourceBackupMode BackupMode() const { return backupMode_; }

    // The document of the file, or none (absent, unreadable, undecodable; failures logged).
    std::optional<nlohmann::json> Read(const std::string& path);
    // Writes and flushes the file; false (logged) on failure.
    bool Write(const std::string& path, const nlohmann::json& document);

    // Actual, else Backup; `accept` tells whether a document decodes into the model.
    void LoadInto(const std::function<bool(const nlohmann::json&)>& accept);
    bool SaveDocument(const nlohmann::json& document);
    bool IsExists();
    void Delete();
    void Delete(DataSourceFileKind kind);

private:
    [[noreturn]] void ThrowBackupMode() const;

    std::string path_;
    std::shared_ptr<IFileSystemStorage> storage_;
    std::shared_ptr<Serialization::ISerializer> serializer_;
    StorageScope scope_;
    DataSourceBackupMode backupMode_;
    std::optional<std::string> absolutePath_;
    bool actualUnreadable_ = false;
};

template <class T>
class FileSystemDataSource : public DataSource<T> {
public:
    FileSystemDataSource(std::string identifier, std::string path, std::shared_ptr<IFileSystemStorage> storage,
                         std::shared_ptr<Serialization::ISerializer> serializer, StorageScope scope,
                         DataSourceBackupMode backupMode)
        : DataSource<T>(std::move(identifier)),
          files_(std::move(path), std::move(storage), std::move(serializer), scope, backupMode) {}
    FileSystemDataSource(std::string path, std::shared_ptr<IFileSystemStorage> storage,
                         std::shared_ptr<Serialization::ISerializer> serializer, StorageScope scope,
                         DataSourceBackupMode backupMode)
        : FileSystemDataSource(std::string(), std::move(path), std::move(storage), std::move(serializer), scope,
                               backupMode) {}

    std::string GetAbsolutePath(DataSourceFileKind kind) { return files_.GetAbsolutePath(kind); }
    StorageScope Scope() const { return files_.Scope(); }
    bool IsExists() override { return files_.IsExists(); }
    void Delete() override { files_.Delete(); }
    void Delete(DataSourceFileKind kind) { files_.Delete(kind); }

    // The model of one file, not held and not tied to this source.
    std::shared_ptr<T> Peek(DataSourceFileKind kind) {
        const std::string path = files_.GetAbsolutePath(kind);
        auto document = files_.Read(path);
        if (!document) return nullptr;
        auto model = this->Decode(*document, "file '" + path + "'");
        if (model) model->OnAfterLoad();
        return model;
    }

protected:
    std::shared_ptr<T> LoadDataModel() override {
        std::shared_ptr<T> model;
        files_.LoadInto([&](const nlohmann::json& document) {
            model = this->Decode(document, "file '" + files_.AbsolutePath() + "'");
            return model != nullptr;
        });
        return model;
    }
    bool SaveDataModel(const T& model) override { return files_.SaveDocument(this->Encode(model)); }

private:
    FileSystemDataSourceFiles files_;
};

// One key of a key-value store holding the model's text (JSON, or Base64 of the stream form).
class KeyValueDataSourceEntry {
public:
    KeyValueDataSourceEntry(std::string key, std::shared_ptr<IKeyValueStorage> storage,
                            std::shared_ptr<Serialization::ISerializer> serializer);
    const std::string& Key() const { return key_; }
    std::optional<nlohmann::json> Read();
    bool Write(const nlohmann::json& document);
    bool IsExists() { return storage_->ContainsKey(key_); }
    void Delete() { storage_->Remove(key_); }

private:
    std::string key_;
    std::shared_ptr<IKeyValueStorage> storage_;
    std::shared_ptr<Serialization::ISerializer> serializer_;
};

template <class T>
class KeyValueDataSource : public DataSource<T> {
public:
    KeyValueDataSource(std::string identifier, std::string key, std::shared_ptr<IKeyValueStorage> storage,
                       std::shared_ptr<Serialization::ISerializer> serializer)
        : DataSource<T>(std::move(identifier)), entry_(std::move(key), std::move(storage), std::move(serializer)) {}
    KeyValueDataSource(std::string key, std::shared_ptr<IKeyValueStorage> storage,
                       std::shared_ptr<Serialization::ISerializer> serializer)
        : KeyValueDataSource(std::string(), std::move(key), std::move(storage), std::move(serializer)) {}

    const std::string& Key() const { return entry_.Key(); }
    bool IsExists() override { return entry_.IsExists(); }
    void Delete() override { entry_.Delete(); }
    std::shared_ptr<T> Peek() {
        auto model = LoadDataModel();
        if (model) model->OnAfterLoad();
        return model;
    }

protected:
    std::shared_ptr<T> LoadDataModel() override {
        auto document = entry_.Read();
        return document ? this->Decode(*document, "data by key '" + entry_.Key() + "'") : nullptr;
    }
    bool SaveDataModel(const T& model) override { return entry_.Write(this->Encode(model)); }

private:
    KeyValueDataSourceEntry entry_;
};

// The data sources of an application by identifier, in the order they were added.
class IDataSourceHub {
public:
    virtual ~IDataSourceHub() = default;
    virtual void Add(std::shared_ptr<IDataSource> source) = 0;
    virtual bool Contains(const std::string& identifier) const = 0;
    virtual bool Contains(const std::shared_ptr<IDataSource>& source) const = 0;
    virtual bool Remove(const std::string& identifier) = 0;
    virtual bool Remove(const std::shared_ptr<IDataSource>& source) = 0;
    virtual std::shared_ptr<IDataSource> GetDataSource(const std::string& identifier) const = 0;
    // KeyNotFoundException for an identifier that is not held.
    virtual std::shared_ptr<IDataSource> operator[](const std::string& identifier) const = 0;
    virtual std::size_t Count() const = 0;
    virtual void Clear() = 0;
    virtual std::vector<std::shared_ptr<IDataSource>> Sources() const = 0;
    // Every source in turn; failures are gathered into one AggregateException
    // "One or more exceptions occurred in method 'SaveAll'." (or 'CloseAll', 'DeleteAll').
    virtual void SaveAll() = 0;
    virtual void CloseAll(bool save) = 0;
    virtual void DeleteAll() = 0;
};

class DataSourceHub final : public IDataSourceHub {
public:
    void Add(std::shared_ptr<IDataSource> source) override;
    bool Contains(const std::string& identifier) const override;
    bool Contains(const std::shared_ptr<IDataSource>& source) const override;
    bool Remove(const std::string& identifier) override;
    bool Remove(const std::shared_ptr<IDataSource>& source) override;
    std::shared_ptr<IDataSource> GetDataSource(const std::string& identifier) const override;
    std::shared_ptr<IDataSource> operator[](const std::string& identifier) const override;
    std::size_t Count() const override { return sources_.size(); }
    void Clear() override { sources_.clear(); }
    std::vector<std::shared_ptr<IDataSource>> Sources() const override { return sources_; }
    void SaveAll() override;
    void CloseAll(bool save) override;
    void DeleteAll() override;

private:
    void ForEach(const char* name, const std::function<void(IDataSource&)>& call);
    std::vector<std::shared_ptr<IDataSource>> sources_;
};

namespace DataSourceHubExtensions {
// The hub's source for the identifier (none when not held); InvalidCastException when it holds
// another model type.
template <class T>
std::shared_ptr<IDataSourceOf<T>> GetDataSource(const IDataSourceHub& hub, const std::string& identifier) {
    auto source = hub.GetDataSource(identifier);
    if (!source) return nullptr;
    auto typed = std::dynamic_pointer_cast<IDataSourceOf<T>>(source);
    if (!typed)
        throw Modules::General::InvalidCastException("Unable to reinterpret a data source of type " +
                                                     source->DataModelType() + " as data source of type " +
                                                     Modules::General::TypeOf<T>().FullName());
    return typed;
}
template <class T>
std::shared_ptr<IDataSourceOf<T>> GetDataSource(const IDataSourceHub& hub) {
    return GetDataSource<T>(hub, DataSourceUtilities::GetIdentifierFromType<T>());
}
}  // namespace DataSourceHubExtensions

// Makes the default sources: BSON files with a kept previous copy, JSON texts in the preference store.
// An application may put its own factory in place and change the parts below.
class IDataSourceFactory {
public:
    virtual ~IDataSourceFactory() = default;
    virtual std::shared_ptr<IFileSystemStorage> CreateFileStorage() = 0;
    virtual std::shared_ptr<Serialization::ISerializer> CreateFileSerializer() = 0;
    virtual std::shared_ptr<IKeyValueStorage> CreateKeyValueStorage() = 0;
    virtual std::shared_ptr<Serialization::ISerializer> CreateKeyValueSerializer() = 0;

    template <class T>
    std::shared_ptr<IDataSourceOf<T>> CreateDefaultFileSystemDataSource(std::string identifier, std::string path,
                                                                        StorageScope scope) {
        return std::make_shared<FileSystemDataSource<T>>(std::move(identifier), std::move(path), CreateFileStorage(),
                                                         CreateFileSerializer(), scope,
                                                         DataSourceBackupMode::KeepPreviousCopy);
    }
    template <class T>
    std::shared_ptr<IDataSourceOf<T>> CreateDefaultDataSource(std::string identifier = {}) {
        if (identifier.empty()) identifier = DataSourceUtilities::GetIdentifierFromType<T>();
        std::string path = DataSourceUtilities::GetPathFromIdentifier(identifier);
        return CreateDefaultFileSystemDataSource<T>(std::move(identifier), std::move(path), StorageScope::Roaming);
    }
    template <class T>
    std::shared_ptr<IDataSourceOf<T>> CreateDefaultKeyValueDataSource(std::string identifier, std::string key) {
        return std::make_shared<KeyValueDataSource<T>>(std::move(identifier), std::move(key), CreateKeyValueStorage(),
                                                       CreateKeyValueSerializer());
    }
};

class DataSourceFactory : public IDataSourceFactory {
public:
    // Root resolver of the file storages made here (the storage service's scope locations).
    explicit DataSourceFactory(CommonFileSystemStorage::RootResolver roots = {}) : roots_(std::move(roots)) {}
    std::shared_ptr<IFileSystemStorage> CreateFileStorage() override;
    std::shared_ptr<Serialization::ISerializer> CreateFileSerializer() override;
    std::shared_ptr<IKeyValueStorage> CreateKeyValueStorage() override;
    std::shared_ptr<Serialization::ISerializer> CreateKeyValueSerializer() override;
    void SetRootResolver(CommonFileSystemStorage::RootResolver roots) { roots_ = std::move(roots); }

    bool AllowFallbackToPlayerPrefs = false;

private:
    CommonFileSystemStorage::RootResolver roots_;
};

}  // namespace Modules::Kiln::Data
