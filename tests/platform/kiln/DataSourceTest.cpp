/*
 * Tests the data sources that load, hold and save a model, either in files or under a key in a
 * key-value storage. A file source works with an actual, a temporary and a backup file, and
 * loading falls back from the actual to the backup and then to a default model. Most tests write
 * files by hand in a scoped folder, load them through a fresh source and compare the level. The
 * last tests cover key-value sources and the hub, which saves several sources together.
 */
#include "engine/os/Files.h"
#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "platform/kiln/data/DataSources.h"
#include "platform/kiln/io/IOException.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Modules::Kiln::Data;
namespace fs = std::filesystem;

// The list is not empty by default, so a load that appended to it instead of replacing it would be
// noticed. The load counter is left out of the JSON and counts only calls of the hook in this
// object.
struct Progress : DataModel {
    int level = 0;
    std::vector<int> items{7, 8};
    int loads = 0;
    void OnAfterLoad() override { ++loads; }
};
void to_json(nlohmann::json& j, const Progress& p) { j = {{"level", p.level}, {"items", p.items}}; }
// A missing "level" throws, which makes an empty document unreadable as Progress. A missing
// "items" keeps the defaults, so the short documents made by Bson() load.
void from_json(const nlohmann::json& j, Progress& p) {
    p.level = j.at("level").get<int>();
    if (j.contains("items")) p.items = j.at("items").get<std::vector<int>>();
}

// A second model type, needed to ask the hub for a source under the wrong type.
struct Other : DataModel {};
void to_json(nlohmann::json& j, const Other&) { j = nlohmann::json::object(); }
void from_json(const nlohmann::json&, Other&) {}

namespace {

class DataSourceTest : public ::testing::Test {
protected:
    // The factory returns a more general type, and the cast gives access to the file paths and to
    // Peek by file kind. Each call makes a new source, so nothing loaded earlier is carried over
    // and the state must come from disk.
    std::shared_ptr<FileSystemDataSource<Progress>> Source() {
        auto source = DataSourceFactory(CommonFileSystemStorage::GenericScopeLocation).CreateDefaultDataSource<Progress>();
        return std::dynamic_pointer_cast<FileSystemDataSource<Progress>>(source);
    }
    fs::path Root() const { return folder.Path() / "Roaming"; }
    bool Exists(const char* name) const { return fs::exists(Root() / name); }
    // Creates the folder first, since a test may have removed it or nothing may have been saved
    // yet.
    void Put(const char* name, const std::string& bytes) {
        fs::create_directories(Root());
        ASSERT_TRUE(loom::Files::WriteAtomically(Root() / name, bytes));
    }
    static std::string Bson(int level) {
        const auto bytes = nlohmann::json::to_bson(nlohmann::json{{"level", level}});
        return std::string(bytes.begin(), bytes.end());
    }
    int LoadedLevel() {
        auto source = Source();
        source->Load();
        return source->DataModel()->level;
    }

    loom::ScopedDataFolder folder;
    loom::LogCapture log;
};

TEST_F(DataSourceTest, SavingTwiceKeepsThePreviousStateAsBackup) {
    auto source = Source();
    EXPECT_EQ(source->Identifier(), "Progress");
    EXPECT_EQ(source->GetAbsolutePath(DataSourceFileKind::Actual), (Root() / "Progress.dat").string());
    // Without a loaded model there is nothing to save: the call answers false and writes no file.
    EXPECT_FALSE(source->Save());  // nothing loaded
    EXPECT_FALSE(Exists("Progress.dat"));
    source->Load();
    EXPECT_TRUE(source->IsLoaded());
    EXPECT_EQ(source->DataModel()->loads, 1);
    // Loading also links the model back to the source that holds it.
    EXPECT_EQ(source->DataModel()->DataSource(), source);
    source->DataModel()->level = 1;
    ASSERT_TRUE(source->Save());
    source->DataModel()->level = 2;
    // The second save turns the level 1 file into the backup and puts level 2 in its place; the
    // temporary file must be gone afterwards.
    ASSERT_TRUE(source->Save());
    EXPECT_FALSE(Exists("Progress_tmp.dat"));
    EXPECT_EQ(source->Peek(DataSourceFileKind::Actual)->level, 2);
    EXPECT_EQ(source->Peek(DataSourceFileKind::Backup)->level, 1);
    source->Load();  // a second load changes nothing
    EXPECT_EQ(source->DataModel()->loads, 1);
}

TEST_F(DataSourceTest, RecoveryTakesTheBackupWhenTheActualIsMissingOrBroken) {
    // An empty optional means that the file is not created at all, as opposed to being there with
    // bad content.
    struct Case {
        const char* name;
        std::optional<std::string> actual;
        std::optional<std::string> backup;
        int level;
        bool exists;
    };
    // The document is well formed and says level 9, so a source without a depth check would load 9
    // instead of the backup's 4.
    const std::string deep = [] {
        nlohmann::json nested = 1;
        for (int i = 0; i < 70; ++i) nested = nlohmann::json{{"d", nested}};
        auto b = nlohmann::json::to_bson(nlohmann::json{{"level", 9}, {"x", nested}});
        return std::string(b.begin(), b.end());
    }();
    // The document is 16 bytes long, and its first byte is the low byte of that length. With 0x7f
    // there it claims 127 bytes.
    std::string lying = Bson(5);
    lying[0] = '\x7f';
    const Case cases[] = {
        {"both good", Bson(5), Bson(4), 5, true},
        {"actual missing", std::nullopt, Bson(4), 4, true},
        {"actual garbage", std::string("garbage!"), Bson(4), 4, true},
        {"actual truncated", Bson(5).substr(0, 7), Bson(4), 4, true},
        {"actual empty document", std::string("\x05\0\0\0\0", 5), Bson(4), 4, true},
        {"actual lying length", lying, Bson(4), 4, true},
        {"actual too deep", deep, Bson(4), 4, true},
        {"actual wrong shape", [] { auto b = nlohmann::json::to_bson(nlohmann::json{{"level", "high"}}); return std::string(b.begin(), b.end()); }(), Bson(4), 4, true},
        {"neither", std::nullopt, std::nullopt, 0, false},
        {"both broken", std::string("x"), std::string("y"), 0, true},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty place, so no file of the case before can serve as a
        // fallback.
        fs::remove_all(Root());
        if (c.actual) Put("Progress.dat", *c.actual);
        if (c.backup) Put("Progress_bak.dat", *c.backup);
        auto source = Source();
        // IsExists looks at the presence of files, not at their content: with both files broken it
        // is true, although the load ends at the default level 0.
        EXPECT_EQ(source->IsExists(), c.exists) << c.name;
        EXPECT_EQ(LoadedLevel(), c.level) << c.name;
    }
    EXPECT_GT(log.Count(loom::LogLevel::Error, "Failed to deserialize object from file '"), 0u);
}

// After a fallback the actual file is known to be bad. Saving must not turn it into the backup, or
// the last good state would be lost.
TEST_F(DataSourceTest, SaveAfterAFallbackKeepsTheGoodBackup) {
    Put("Progress.dat", "corrupt bytes");
    Put("Progress_bak.dat", Bson(4));
    auto source = Source();
    source->Load();
    ASSERT_EQ(source->DataModel()->level, 4);
    source->DataModel()->level = 6;
    ASSERT_TRUE(source->Save());
    EXPECT_EQ(source->Peek(DataSourceFileKind::Actual)->level, 6);
    ASSERT_NE(source->Peek(DataSourceFileKind::Backup), nullptr);
    EXPECT_EQ(source->Peek(DataSourceFileKind::Backup)->level, 4);  // not the corrupt file
    // Now the actual file is good again, so this save makes level 6 the backup as usual.
    source->DataModel()->level = 7;
    ASSERT_TRUE(source->Save());
    EXPECT_EQ(source->Peek(DataSourceFileKind::Backup)->level, 6);
}

TEST_F(DataSourceTest, MovesAndCopiesRefuseAnExistingTarget) {
    Put("a", "A");
    Put("b", "B");
    CommonFileSystemStorage storage;
    // A plain POSIX rename would silently replace the target, so the storage has to check for it
    // itself.
    EXPECT_THROW(storage.MoveFile((Root() / "a").string(), (Root() / "b").string()), Modules::Kiln::IO::IOException);
    EXPECT_THROW(storage.CopyFile((Root() / "a").string(), (Root() / "b").string()), Modules::Kiln::IO::IOException);
    EXPECT_EQ(loom::Files::Read(Root() / "b").value_or(""), "B");
    // This move also shows that the refused one left the source file in place.
    storage.MoveFile((Root() / "a").string(), (Root() / "c").string());
    EXPECT_TRUE(Exists("c"));
    storage.DeleteFile((Root() / "missing").string());  // no error
}

TEST_F(DataSourceTest, PathsScopesAndArguments) {
    // A storage made without a function for its locations cannot resolve a scope and throws.
    EXPECT_THROW(CommonFileSystemStorage().GetRootPath(StorageScope::Local), Modules::General::InvalidOperationException);
    auto storage = std::make_shared<CommonFileSystemStorage>(CommonFileSystemStorage::GenericScopeLocation);
    auto bson = std::make_shared<Modules::Kiln::Serialization::KilnBsonSerializer>();
    // An absolute path leaves the scope without a use, so the source reports Undefined although
    // Local was passed. The suffix goes before the extension: "Abs.dat" becomes "Abs_tmp.dat".
    FileSystemDataSource<Progress> rooted("/tmp/x/Abs.dat", storage, bson, StorageScope::Local,
                                          DataSourceBackupMode::KeepPreviousCopy);
    EXPECT_EQ(rooted.GetAbsolutePath(DataSourceFileKind::Actual), "/tmp/x/Abs.dat");
    EXPECT_EQ(rooted.GetAbsolutePath(DataSourceFileKind::Temp), "/tmp/x/Abs_tmp.dat");
    EXPECT_EQ(rooted.Scope(), StorageScope::Undefined);
    FileSystemDataSource<Progress> plain("P.dat", storage, bson, StorageScope::Local, DataSourceBackupMode::Disabled);
    // With backups disabled, the backup kind names the same file as the actual one, without a
    // suffix.
    EXPECT_EQ(plain.GetAbsolutePath(DataSourceFileKind::Backup), (folder.Path() / "Local" / "P.dat").string());
    struct Bad {
        std::string path;
        bool storage;
        bool serializer;
        const char* param;
    };
    // Each case spoils one argument, and the exception must name that one. A path of blanks counts
    // as missing.
    for (const Bad& b : {Bad{" ", true, true, "path"}, Bad{"p", false, true, "storage"}, Bad{"p", true, false, "serializer"}}) {
        try {
            FileSystemDataSource<Progress>(b.path, b.storage ? storage : nullptr, b.serializer ? bson : nullptr,
                                           StorageScope::Local, DataSourceBackupMode::Disabled);
            ADD_FAILURE() << b.param;
        } catch (const Modules::General::ArgumentException& e) {
            EXPECT_EQ(e.ParamName(), b.param);
        }
    }
    EXPECT_THROW(CommonFileSystemStorage::GenericScopeLocation(StorageScope::Undefined),
                 Modules::Kiln::NotImplementedException);
}

TEST_F(DataSourceTest, KeyValueSourcesHoldJsonText) {
    auto storage = std::make_shared<InMemoryKeyValueStorage>();
    auto source = std::make_shared<KeyValueDataSource<Progress>>("progress",
        storage, std::make_shared<Modules::Kiln::Serialization::KilnJsonSerializer>());
    EXPECT_FALSE(source->IsExists());
    source->Load();
    // Nothing is stored yet, so Load gives a model with its default values.
    EXPECT_EQ(source->DataModel()->items, (std::vector<int>{7, 8}));
    source->DataModel()->level = 3;
    source->DataModel()->items = {1};
    ASSERT_TRUE(source->Save());
    EXPECT_EQ(storage->Get("progress"), R"({"items":[1],"level":3})");
    source->Close(false);
    EXPECT_FALSE(source->IsLoaded());
    source->Load();
    // A new model starts with 7 and 8; appending while reading would give 7, 8, 1.
    EXPECT_EQ(source->DataModel()->items, (std::vector<int>{1}));  // replaced, not appended
    // Valid JSON with a proper level, but with 70 nested arrays, so only the depth limit can
    // refuse it.
    std::string deep = "{\"level\":1,\"x\":";
    deep += std::string(70, '[') + std::string(70, ']') + "}";
    // The three texts fail in different ways: broken syntax, valid JSON of the wrong shape, and
    // too much nesting. Peek returns null for each and logs one error, which makes the three
    // counted below.
    for (const std::string& bad : {std::string("[1,2"), std::string("[1,2]"), deep}) {
        storage->Set("progress", bad);
        EXPECT_EQ(source->Peek(), nullptr) << bad;
    }
    EXPECT_EQ(log.Count(loom::LogLevel::Error, "Failed to deserialize object from data by key 'progress'"), 3u);
}

TEST_F(DataSourceTest, HubGathersFailuresAndChecksTypes) {
    // A source without storage. Loading finds nothing, so the source falls back to a default model
    // and has something to save. The counter goes up before the throw, so it counts attempts.
    struct Failing : DataSource<Progress> {
        using DataSource<Progress>::DataSource;
        int saves = 0;
        bool IsExists() override { return false; }
        void Delete() override {}
        std::shared_ptr<Progress> LoadDataModel() override { return nullptr; }
        bool SaveDataModel(const Progress&) override {
            ++saves;
            if (Identifier() == "second") throw std::runtime_error("disk on fire");
            return true;
        }
    };
    DataSourceHub hub;
    std::vector<std::shared_ptr<Failing>> sources;
    for (const char* id : {"first", "second", "third"}) {
        sources.push_back(std::make_shared<Failing>(id));
        sources.back()->Load();
        hub.Add(sources.back());
    }
    // Identifiers are unique within a hub, so a second "first" is refused even though it is
    // another object.
    EXPECT_THROW(hub.Add(std::make_shared<Failing>("first")), Modules::General::ArgumentException);
    try {
        hub.SaveAll();
        ADD_FAILURE() << "no aggregate error";
    } catch (const Modules::General::AggregateException& e) {
        EXPECT_STREQ(e.what(), "One or more exceptions occurred in method 'SaveAll'.");
        EXPECT_EQ(e.InnerExceptions().size(), 1u);
    }
    // The third source was saved although the second threw: the hub goes on to the end and then
    // reports the gathered failures in one exception.
    EXPECT_EQ(sources[2]->saves, 1);
    // An identifier that exists under another model type is an error, while an unknown one gives
    // null here and throws only with the index operator.
    EXPECT_THROW(DataSourceHubExtensions::GetDataSource<Other>(hub, "first"), Modules::General::InvalidCastException);
    EXPECT_EQ(DataSourceHubExtensions::GetDataSource<Progress>(hub, "none"), nullptr);
    EXPECT_THROW(hub["none"], Modules::General::KeyNotFoundException);
    // Contains goes by the object and not by the identifier, so another source also called "first"
    // is not found.
    EXPECT_TRUE(hub.Contains(std::shared_ptr<IDataSource>(sources[0])));
    EXPECT_FALSE(hub.Contains(std::shared_ptr<IDataSource>(std::make_shared<Failing>("first"))));
}

}  // namespace
