/*
 * Stores application models as serialized JSON documents, either in files or under one key of a
 * key-value store, and keeps the sources in a hub that can save, close or delete them together.
 * The typed templates turn a model into a document and back; the two helper classes here choose
 * the stream or string form of the serializer and talk to the storage. For files with a kept
 * previous copy, loading and saving share a flag: a load that finds an unreadable main file
 * changes what the next save does with that file. Decoding and writing failures are mostly logged
 * and returned as an empty result or false, while invalid arguments and unsupported modes throw.
 */
#include "platform/kiln/data/DataSources.h"

#include "engine/os/Log.h"
#include "platform/kiln/io/IOException.h"
#include "platform/kiln/serialization/Base64.h"

#include <algorithm>
#include <filesystem>
#include <typeinfo>

namespace Modules::Kiln::Data {

namespace fs = std::filesystem;
using Modules::General::ArgumentException;
using Modules::General::ArgumentNullException;
using Modules::General::KeyNotFoundException;
using Modules::General::NotSupportedException;
using Serialization::IStreamSerializer;
using Serialization::IStringSerializer;

void DataSourceUtilities::LogFailure(const std::string& line, const std::exception_ptr& error) {
    loom::Log::Error(line);
    loom::Log::Error(Modules::General::ExceptionMessage(error));
}

// The local pointer keeps the source alive during the call. A DataSource drops its reference to
// the model while closing, which may destroy this object, so nothing may touch a member after the
// call.
void DataModel::Close() {
    if (auto source = DataSource()) source->Close(true);
}

// Gives false when no source is alive, and also after a DataSource was closed, because it then
// holds no model to write.
bool DataModel::Save() {
    auto source = DataSource();
    return source ? source->Save() : false;
}

namespace {

bool IsBlank(const std::string& text) {
    // Empty text counts as blank, since all_of is true for an empty range. The unsigned char
    // parameter matters: isspace is undefined for negative values, which bytes above 0x7F can
    // become as plain char.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// typeid on a reference to a polymorphic object names the class of the actual object, not the
// interface; the spelling depends on the compiler, so use it for logs only.
std::string SerializerName(const Serialization::ISerializer& serializer) { return typeid(serializer).name(); }

std::string StripByteOrderMark(std::string text) {
    // The mark is three bytes in UTF-8, so a five-byte text of the mark followed by {} becomes the
    // two-byte text {}. Text without the mark passes through unchanged.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

}  // namespace

// ---- files ----

FileSystemDataSourceFiles::FileSystemDataSourceFiles(std::string path, std::shared_ptr<IFileSystemStorage> storage,
                                                     std::shared_ptr<Serialization::ISerializer> serializer,
                                                     StorageScope scope, DataSourceBackupMode backupMode)
    : path_(std::move(path)), storage_(std::move(storage)), serializer_(std::move(serializer)), scope_(scope),
      backupMode_(backupMode) {
    if (IsBlank(path_)) throw ArgumentException("The path is empty.", "path");
    if (!storage_) throw ArgumentNullException("storage");
    if (!serializer_) throw ArgumentNullException("serializer");
    // An absolute path needs no root, so the scope passed in is replaced and Scope() reports
    // Undefined.
    if (fs::path(path_).is_absolute()) scope_ = StorageScope::Undefined;
}

std::string FileSystemDataSourceFiles::AbsolutePath() {
    // Resolved on first use and then kept, so a root that changes later does not move this source.
    // If GetRootPath throws, nothing is cached and the next call tries again.
    if (!absolutePath_) {
        // With the root /data, the path Save.dat becomes /data/Save.dat. A relative path with
        // scope Undefined is used as given, without asking the storage for a root.
        if (scope_ == StorageScope::Undefined || fs::path(path_).is_absolute()) absolutePath_ = path_;
        else absolutePath_ = (fs::path(storage_->GetRootPath(scope_)) / path_).string();
    }
    return *absolutePath_;
}

void FileSystemDataSourceFiles::ThrowBackupMode() const {
    throw NotSupportedException("Backup mode '" + std::to_string(static_cast<int>(backupMode_)) + "' is not supported.");
}

std::string FileSystemDataSourceFiles::GetAbsolutePath(DataSourceFileKind kind) {
    const std::string actual = AbsolutePath();
    // Without backups there is a single file, so the kind makes no difference.
    if (backupMode_ == DataSourceBackupMode::Disabled) return actual;
    if (backupMode_ != DataSourceBackupMode::KeepPreviousCopy) ThrowBackupMode();
    const fs::path path(actual);
    // The tag goes between stem and extension: /data/Save.dat gives /data/Save_bak.dat and
    // /data/Save_tmp.dat. All three names share one folder, which is why flushing that one folder
    // covers the renames in SaveDocument.
    auto sibling = [&](const char* tag) {
        return (path.parent_path() / (path.stem().string() + "_" + tag + path.extension().string())).string();
    };
    switch (kind) {
        case DataSourceFileKind::Actual: return actual;
        case DataSourceFileKind::Backup: return sibling("bak");
        case DataSourceFileKind::Temp: return sibling("tmp");
    }
    // Reached only by a value cast to the enum from outside its named members.
    throw NotSupportedException("File kind '" + std::to_string(static_cast<int>(kind)) + "' is not supported.");
}

std::optional<nlohmann::json> FileSystemDataSourceFiles::Read(const std::string& path) {
    if (!storage_->FileExists(path)) return std::nullopt;
    try {
        auto stream = storage_->OpenFile(path);
        // The stream form wins when a serializer offers both. Write tests in the same order, so a
        // file is read back in the form it was written.
        if (auto* streams = dynamic_cast<IStreamSerializer*>(serializer_.get())) return streams->Deserialize(*stream);
        if (auto* strings = dynamic_cast<IStringSerializer*>(serializer_.get())) {
            const std::string text = StripByteOrderMark(stream->ReadToEnd());
            stream->Close();
            return strings->Deserialize(text);
        }
        loom::Log::Error("Unsupported serializer type: " + SerializerName(*serializer_));
        return std::nullopt;
    } catch (const IO::IOException&) {
        // Both handlers log and fall through to the empty result, which lets LoadInto go on to the
        // backup. The IOException handler has to come first, or the general one would take its
        // cases and report them as decoding failures.
        DataSourceUtilities::LogFailure("Failed to load file '" + path + "'. See below for details.",
                                        std::current_exception());
    } catch (...) {
        DataSourceUtilities::LogFailure("Failed to deserialize object from file '" + path + "'. See below for details.",
                                        std::current_exception());
    }
    return std::nullopt;
}

bool FileSystemDataSourceFiles::Write(const std::string& path, const nlohmann::json& document) {
    auto* folders = dynamic_cast<IHierarchicalFileSystemStorage*>(storage_.get());
    const std::string folder = fs::path(path).parent_path().string();
    // A bare file name has an empty parent and needs no folder; a storage without the hierarchical
    // interface is not asked for one.
    if (folders && !folder.empty() && !folders->DirectoryExists(folder)) folders->CreateDirectory(folder);
    try {
        // The document is serialized completely in memory before CreateFile is called, so a
        // serializer that throws leaves an existing file at this path untouched. This matters most
        // with backups disabled, where the path is the main file itself.
        IO::MemoryStream bytes;
        if (auto* streams = dynamic_cast<IStreamSerializer*>(serializer_.get())) {
            streams->Serialize(bytes, document);
        } else if (auto* strings = dynamic_cast<IStringSerializer*>(serializer_.get())) {
            bytes.Write(strings->Serialize(document));
        } else {
            loom::Log::Error("Unsupported serializer type: " + SerializerName(*serializer_));
            return false;
        }
        auto file = storage_->CreateFile(path);
        file->Write(bytes.Bytes());
        file->Sync();
        file->Close();
        return true;
    } catch (const IO::IOException&) {
        DataSourceUtilities::LogFailure("Failed to save file '" + path + "'. See below for details.",
                                        std::current_exception());
    } catch (...) {
        DataSourceUtilities::LogFailure("Failed to serialize object to file '" + path + "'. See below for details.",
                                        std::current_exception());
    }
    return false;
}

// Hands over the first document that `accept` takes. If none is taken the caller's model stays
// null, and DataSource::Load then starts with a default one.
void FileSystemDataSourceFiles::LoadInto(const std::function<bool(const nlohmann::json&)>& accept) {
    const std::string actual = GetAbsolutePath(DataSourceFileKind::Actual);
    if (backupMode_ == DataSourceBackupMode::Disabled) {
        if (auto document = Read(actual)) accept(*document);
        return;
    }
    if (backupMode_ != DataSourceBackupMode::KeepPreviousCopy) ThrowBackupMode();
    // Asked before reading because Read returns the same empty result for a missing file and for
    // an unreadable one, and only the second may set the flag.
    const bool actualThere = storage_->FileExists(actual);
    // A file that parses but does not fit the model is treated like an unreadable one: `accept`
    // returns false and the backup gets its turn.
    if (auto document = Read(actual); document && accept(*document)) {
        actualUnreadable_ = false;
        return;
    }
    // A missing main file leaves the flag false: there is nothing for the next save to drop.
    actualUnreadable_ = actualThere;
    if (auto document = Read(GetAbsolutePath(DataSourceFileKind::Backup))) accept(*document);
}

// Rotates the files. With version 2 in Actual and version 1 in Backup, saving version 3 puts it in
// Temp, deletes version 1, moves version 2 to Backup and then Temp to Actual. If the process stops
// between the two moves, Actual is missing but Backup holds version 2, which LoadInto finds.
bool FileSystemDataSourceFiles::SaveDocument(const nlohmann::json& document) {
    if (backupMode_ == DataSourceBackupMode::Disabled) return Write(GetAbsolutePath(DataSourceFileKind::Actual), document);
    if (backupMode_ != DataSourceBackupMode::KeepPreviousCopy) ThrowBackupMode();
    const std::string actual = GetAbsolutePath(DataSourceFileKind::Actual);
    const std::string backup = GetAbsolutePath(DataSourceFileKind::Backup);
    const std::string temp = GetAbsolutePath(DataSourceFileKind::Temp);
    // Write flushed Temp to disk, so no rename below can point at an unwritten file; the folder is
    // flushed once the renames are done.
    if (!Write(temp, document)) return false;
    auto* folders = dynamic_cast<IHierarchicalFileSystemStorage*>(storage_.get());
    const std::string folder = fs::path(actual).parent_path().string();
    // With no Actual, as on a first save or after an interrupted rotation, the existing Backup
    // must stay, since it may be the only complete older copy.
    if (storage_->FileExists(actual)) {
        if (actualUnreadable_) {
            // The backup is the last good state: the unreadable file must not take its place.
            loom::Log::Warning("Dropping the unreadable file '" + actual + "'; its backup stays.");
            storage_->DeleteFile(actual);
        } else {
            // The old backup has to go first because MoveFile does not replace an existing target.
            storage_->DeleteFile(backup);
            storage_->MoveFile(actual, backup);
        }
    }
    storage_->MoveFile(temp, actual);
    if (folders) folders->SyncDirectory(folder);
    // Actual now holds the document just written, so the next save may move it to Backup again.
    actualUnreadable_ = false;
    return true;
}

bool FileSystemDataSourceFiles::IsExists() {
    if (backupMode_ == DataSourceBackupMode::Disabled) return storage_->FileExists(AbsolutePath());
    if (backupMode_ != DataSourceBackupMode::KeepPreviousCopy) ThrowBackupMode();
    // Either file counts, because LoadInto can produce a model from the backup alone. Temp does
    // not count, since loading never reads it.
    return storage_->FileExists(GetAbsolutePath(DataSourceFileKind::Actual)) ||
           storage_->FileExists(GetAbsolutePath(DataSourceFileKind::Backup));
}

void FileSystemDataSourceFiles::Delete() {
    if (backupMode_ == DataSourceBackupMode::Disabled) return storage_->DeleteFile(AbsolutePath());
    if (backupMode_ != DataSourceBackupMode::KeepPreviousCopy) ThrowBackupMode();
    // Backup goes last, so an exception from an earlier deletion leaves it in place.
    for (auto kind : {DataSourceFileKind::Temp, DataSourceFileKind::Actual, DataSourceFileKind::Backup})
        storage_->DeleteFile(GetAbsolutePath(kind));
}

void FileSystemDataSourceFiles::Delete(DataSourceFileKind kind) { storage_->DeleteFile(GetAbsolutePath(kind)); }

// ---- key-value ----

KeyValueDataSourceEntry::KeyValueDataSourceEntry(std::string key, std::shared_ptr<IKeyValueStorage> storage,
                                                 std::shared_ptr<Serialization::ISerializer> serializer)
    : key_(std::move(key)), storage_(std::move(storage)), serializer_(std::move(serializer)) {
    if (IsBlank(key_)) throw ArgumentException("The key is empty.", "key");
    if (!storage_) throw ArgumentNullException("storage");
    if (!serializer_) throw ArgumentNullException("serializer");
}

std::optional<nlohmann::json> KeyValueDataSourceEntry::Read() {
    auto text = storage_->TryGetValue(key_);
    if (!text) return std::nullopt;
    try {
        // The string form is preferred here, unlike for files, because the store holds text and
        // this avoids the Base64 step. Write must test in the same order; otherwise a serializer
        // with both forms would have its plain text decoded as Base64.
        if (auto* strings = dynamic_cast<IStringSerializer*>(serializer_.get())) return strings->Deserialize(*text);
        if (auto* streams = dynamic_cast<IStreamSerializer*>(serializer_.get())) {
            IO::MemoryStream bytes(Serialization::Base64CharSet::Decode(*text));
            return streams->Deserialize(bytes);
        }
        loom::Log::Error("Unsupported serializer type: " + SerializerName(*serializer_));
    } catch (const KeyNotFoundException&) {
        DataSourceUtilities::LogFailure("Failed to get data by key '" + key_ + "'", std::current_exception());
    } catch (...) {
        DataSourceUtilities::LogFailure(
            "Failed to deserialize object from data by key '" + key_ + "'. See below for details.",
            std::current_exception());
    }
    return std::nullopt;
}

bool KeyValueDataSourceEntry::Write(const nlohmann::json& document) {
    try {
        std::string text;
        if (auto* strings = dynamic_cast<IStringSerializer*>(serializer_.get())) {
            text = strings->Serialize(document);
        } else if (auto* streams = dynamic_cast<IStreamSerializer*>(serializer_.get())) {
            IO::MemoryStream bytes;
            streams->Serialize(bytes, document);
            text = Serialization::Base64CharSet::Encode(bytes.Bytes());
        } else {
            loom::Log::Error("Unsupported serializer type: " + SerializerName(*serializer_));
            return false;
        }
        // Both storage calls are inside the try block, so a store that throws is logged and
        // reported as false, just like a serializer failure.
        storage_->Set(key_, text);
        storage_->Save();
        return true;
    } catch (...) {
        DataSourceUtilities::LogFailure("Failed to serialize object for key '" + key_ + "'. See below for details.",
                                        std::current_exception());
        return false;
    }
}

// ---- hub ----

void DataSourceHub::Add(std::shared_ptr<IDataSource> source) {
    if (!source) throw ArgumentNullException("item");
    // Identifiers are kept unique here, and the lookup and removal by identifier rely on it: they
    // stop at the first match.
    if (Contains(source->Identifier()))
        throw ArgumentException("An item with the same key has already been added. Key: " + source->Identifier());
    sources_.push_back(std::move(source));
}

bool DataSourceHub::Contains(const std::string& identifier) const { return GetDataSource(identifier) != nullptr; }

bool DataSourceHub::Contains(const std::shared_ptr<IDataSource>& source) const {
    // Compares the object, not just its identifier: a different source with an equal identifier
    // gives false, and so does null.
    return source && GetDataSource(source->Identifier()) == source;
}

bool DataSourceHub::Remove(const std::string& identifier) {
    auto it = std::find_if(sources_.begin(), sources_.end(), [&](const auto& s) { return s->Identifier() == identifier; });
    if (it == sources_.end()) return false;
    sources_.erase(it);
    return true;
}

bool DataSourceHub::Remove(const std::shared_ptr<IDataSource>& source) {
    // The identity check comes first, so passing a different source with the same identifier
    // removes nothing.
    return Contains(source) && Remove(source->Identifier());
}

std::shared_ptr<IDataSource> DataSourceHub::GetDataSource(const std::string& identifier) const {
    for (const auto& source : sources_)
        if (source->Identifier() == identifier) return source;
    return nullptr;
}

// For callers that require the source to be present; GetDataSource returns null instead of
// throwing.
std::shared_ptr<IDataSource> DataSourceHub::operator[](const std::string& identifier) const {
    auto source = GetDataSource(identifier);
    if (!source) throw KeyNotFoundException("The given key '" + identifier + "' was not present in the dictionary.");
    return source;
}

void DataSourceHub::ForEach(const char* name, const std::function<void(IDataSource&)>& call) {
    std::vector<std::exception_ptr> failures;
    // Iterates over a copy, so a call may add or remove hub entries without invalidating the loop,
    // and each source stays alive until the loop ends.
    for (const auto& source : std::vector(sources_)) {
        try {
            call(*source);
        } catch (...) {
            // One failure does not stop the rest: if the second of three sources throws, the third
            // is still called and the exception thrown afterwards carries one entry. Only
            // exceptions are gathered, because `call` returns nothing.
            failures.push_back(std::current_exception());
        }
    }
    if (!failures.empty())
        throw Modules::General::AggregateException(
            std::string("One or more exceptions occurred in method '") + name + "'.", std::move(failures));
}

void DataSourceHub::SaveAll() {
    ForEach("SaveAll", [](IDataSource& s) { s.Save(); });
}
void DataSourceHub::CloseAll(bool save) {
    ForEach("CloseAll", [save](IDataSource& s) { s.Close(save); });
}
void DataSourceHub::DeleteAll() {
    ForEach("DeleteAll", [](IDataSource& s) { s.Delete(); });
}

// ---- factory ----

std::shared_ptr<IFileSystemStorage> DataSourceFactory::CreateFileStorage() {
    // Makes a new storage on each call with the resolver held at that moment, so SetRootResolver
    // should run before the sources are created.
    return std::make_shared<CommonFileSystemStorage>(roots_);
}
std::shared_ptr<Serialization::ISerializer> DataSourceFactory::CreateFileSerializer() {
    return std::make_shared<Serialization::KilnBsonSerializer>();
}
std::shared_ptr<IKeyValueStorage> DataSourceFactory::CreateKeyValueStorage() {
    return std::make_shared<PlayerPrefsStorage>();
}
std::shared_ptr<Serialization::ISerializer> DataSourceFactory::CreateKeyValueSerializer() {
    return std::make_shared<Serialization::KilnJsonSerializer>();
}

}  // namespace Modules::Kiln::Data
