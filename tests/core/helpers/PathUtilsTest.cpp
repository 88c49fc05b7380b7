/*
 * Verifies the path helpers, the map from identifiers to asset paths, the links that load assets
 * through them, and the extension that calls back when an operation ends. Plain string tests need
 * no setup, while file tests work in a scratch assets folder that the fixture installs and
 * deletes. The map, the assets folder, the shared behaviour and the routine list are static state,
 * so they are reset to keep tests independent. A pending load or operation makes progress only as
 * engine frames run, so those tests advance the driver until the callback arrives.
 */
#include "core/helpers/AssetLink.h"
#include "core/helpers/AsyncOperationExtension.h"
#include "core/helpers/Constants.h"
#include "core/helpers/GUIDMapper.h"
#include "core/helpers/PathUtils.h"
#include "core/helpers/SharedBehaviour.h"

#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/runtime/TestDriver.h"
#include "engine/scene/Templates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

using namespace Modules::General;
namespace fs = std::filesystem;

TEST(PathUtils, RemovesTheLastComponentAndTheExtension) {
    struct Case { const char* in; const char* component; const char* extension; };
    // A final slash is ignored, so "a/b/" loses b. Without a parent the result is empty, even for
    // "/a". RemovePathExtension also returns an empty string, not its input, when there is no
    // extension; a leading dot does not start one, and only the last is cut, so "x.tar.gz" gives
    // "x.tar".
    for (const Case& c : {Case{"a/b/c", "a/b", ""}, Case{"a/b/", "a", ""}, Case{"/a", "", ""}, Case{"a", "", ""},
                          Case{"", "", ""}, Case{"Foo/bar.asset", "Foo", "Foo/bar"}, Case{".hidden", "", ""},
                          Case{"x.tar.gz", "", "x.tar"}, Case{"name", "", ""}}) {
        EXPECT_EQ(PathUtils::RemoveLastPathComponent(c.in), c.component) << c.in;
        EXPECT_EQ(PathUtils::RemovePathExtension(c.in), c.extension) << c.in;
    }
}

TEST(PathUtils, JoinsAndValidates) {
    EXPECT_EQ(PathUtils::AppendPathComponent("a", "b"), "a/b");
    EXPECT_EQ(PathUtils::AppendPathComponent("a/", "b"), "a/b");
    // A second part that starts with a slash counts as absolute and replaces the first.
    EXPECT_EQ(PathUtils::AppendPathComponent("a", "/b"), "/b");
    EXPECT_EQ(PathUtils::AppendPathComponent("", "b"), "b");
    EXPECT_EQ(PathUtils::AppendPathComponent("a", ""), "a");
    EXPECT_EQ(PathUtils::AppendPathExtension("a/b", "csv"), "a/b.csv");
    EXPECT_EQ(PathUtils::AppendWwwFilePrefix("/x"), "file:///x");
    // The prefixes are added only when absent, so applying them twice does no harm.
    EXPECT_EQ(PathUtils::AppendWwwFilePrefix("file:///x"), "file:///x");
    EXPECT_EQ(PathUtils::AppendWwwJarPrefix("file:///x"), "jar:file:///x");
    EXPECT_EQ(PathUtils::AppendWwwJarPrefix("jar:file:///x"), "jar:file:///x");
    EXPECT_EQ(PathUtils::ShellString("a b"), "\"a b\"");
    // Backslashes become slashes, double slashes collapse, and the outer ones are dropped.
    EXPECT_EQ(PathUtils::ValidatePathSeparators("/a//b\\c/"), "a/b/c");

    const std::string root = PathUtils::GetDataRoot();
    // An empty extension still adds the dot, while no extension at all leaves the name as it is.
    EXPECT_EQ(PathUtils::GetStreamingAssetsFile("x", ""), root + "/x.");
    EXPECT_EQ(PathUtils::GetStreamingAssetsFile("x", std::nullopt), root + "/x");
    EXPECT_EQ(PathUtils::GetStreamingAssetsCsv("t"), root + "/t.csv");
    EXPECT_EQ(PathUtils::GetStreamingAssetsPng("t"), root + "/t.png");
    EXPECT_EQ(PathUtils::GetStreamingAssetsCaf("t"), root + "/t.caf");
    // These are C strings, so the text must be compared; EXPECT_EQ would compare pointers.
    EXPECT_STREQ(Constants::TextColorTags::GREEN, "^C64B804FF");
    EXPECT_STREQ(Constants::LocalizationTags::END_COLOR, "%tag_end_color%");
}

// A scratch assets folder for the tests that read packaged files.
class AssetsFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name and process id keep the folders of different tests and parallel runs
        // apart.
        root_ = fs::temp_directory_path() /
                (std::string("pathutils-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                 std::to_string(::getpid()));
        fs::create_directories(root_ / "StreamingAssets");
        loom::Paths::SetAssetsFolder(root_);
        // The map is read once and then kept, so without this a test would see the identifiers of
        // an earlier one.
        GUIDMapper::ResetForTesting();
    }
    void TearDown() override {
        GUIDMapper::ResetForTesting();
        loom::Paths::ResetAssetsFolder();
        fs::remove_all(root_);
    }
    void Write(const fs::path& relative, const std::string& text) {
        fs::create_directories((root_ / relative).parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete when
        // Write returns.
        std::ofstream(root_ / relative) << text;
    }
    fs::path root_;
};

TEST_F(AssetsFolderTest, FindsPathsByPattern) {
    Write("Levels/Daily/a.json", "{}");
    Write("Other/Daily/a.json", "{}");
    Write("Levels/b.json", "{}");
    // The pattern is matched against the end of a path, so "Daily/a.json" fits under both Levels
    // and Other. Separators are tidied first, and "*" stands for any extension here.
    EXPECT_EQ(PathUtils::FindPathByPattern("Levels/Daily/a.json", PathPatternType::File), (root_ / "Levels/Daily/a.json").string());
    EXPECT_EQ(PathUtils::FindPathByPattern("/Levels\\b.*/", PathPatternType::File), (root_ / "Levels/b.json").string());
    // Two match: the first in name order.
    EXPECT_EQ(PathUtils::FindPathByPattern("Daily/a.json", PathPatternType::File), (root_ / "Levels/Daily/a.json").string());
    EXPECT_EQ(PathUtils::FindPathByPattern("Other/Daily", PathPatternType::Directory), (root_ / "Other/Daily").string());
    EXPECT_EQ(PathUtils::FindPathByPattern("Nope/a.json", PathPatternType::File), "");
    EXPECT_EQ(PathUtils::FindPathByPattern("", PathPatternType::File), "");
    // A value outside the enum finds nothing and does not fail.
    EXPECT_EQ(PathUtils::FindPathByPattern("a.json", static_cast<PathPatternType>(7)), "");

    // The last components must match, with case; an empty pattern accepts every directory, and a
    // path shorter than the pattern does not match.
    EXPECT_TRUE(PathUtils::IsDirectoryInDirectoriesPattern("/x/Levels/Daily", "Levels/Daily"));
    EXPECT_TRUE(PathUtils::IsDirectoryInDirectoriesPattern("/x/Levels/Daily", ""));
    EXPECT_FALSE(PathUtils::IsDirectoryInDirectoriesPattern("/x/levels/Daily", "Levels/Daily"));
    EXPECT_FALSE(PathUtils::IsDirectoryInDirectoriesPattern("Daily", "Levels/Daily"));
}

TEST_F(AssetsFolderTest, DirectoryLinksAreListedButNotEntered) {
    Write("Levels/Daily/a.json", "{}");
    // Following this link would lead from Levels/Daily/loop back into Levels without end.
    fs::create_directory_symlink(root_ / "Levels", root_ / "Levels/Daily/loop");  // a loop
    fs::create_directory_symlink(root_ / "Levels/Daily", root_ / "Shortcut");
    EXPECT_EQ(PathUtils::FindPathByPattern("Daily/a.json", PathPatternType::File), (root_ / "Levels/Daily/a.json").string());
    EXPECT_EQ(PathUtils::FindPathByPattern("Daily/loop", PathPatternType::Directory), (root_ / "Levels/Daily/loop").string());
    // The file can be reached through the link on disk, but the search does not go in, so only the
    // link itself can be found.
    EXPECT_EQ(PathUtils::FindPathByPattern("Shortcut/a.json", PathPatternType::File), "");
}

TEST_F(AssetsFolderTest, GuidMapIsReadOnce) {
    Write("StreamingAssets/guids", R"({"abc": "Assets/Resources/UI/Icon.png", "def": "Assets/StreamingAssets/data.txt"})");
    // Reads the map ahead of time. Other tests leave this out, and their first lookup reads it.
    GUIDMapper::RuntimeInitialize();
    EXPECT_TRUE(GUIDMapper::IsParsed());
    EXPECT_EQ(GUIDMapper::GUIDToAssetPath("abc"), "Assets/Resources/UI/Icon.png");
    EXPECT_EQ(GUIDMapper::GUIDToAssetPath("zzz"), "");
    Write("StreamingAssets/guids", R"({"zzz": "later"})");
    EXPECT_EQ(GUIDMapper::GUIDToAssetPath("zzz"), "");  // not read again
}

TEST_F(AssetsFolderTest, MissingOrMalformedGuidFileLeavesTheMapEmpty) {
    EXPECT_EQ(GUIDMapper::GUIDToAssetPath("abc"), "");
    // A missing file also counts as parsed, so it is not looked for again at each lookup.
    EXPECT_TRUE(GUIDMapper::IsParsed());

    GUIDMapper::ResetForTesting();
    Write("StreamingAssets/guids", "[not an object");
    // Must exist before the first lookup, as that is when the file is parsed and the error logged.
    loom::LogCapture capture;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(GUIDMapper::GUIDToAssetPath("abc"), "");
    EXPECT_EQ(capture.Count(loom::LogLevel::Error, "GUIDMapper"), 1u);  // reported once, not per lookup
    EXPECT_EQ(GUIDMapper::Count(), 0u);
}

TEST_F(AssetsFolderTest, LinkNamesFromTheFullPath) {
    AssetLink icon("Assets/Resources/UI/Icon.png");
    // The resource path is what follows "Assets/Resources/", without the extension. A streaming
    // path keeps its extension and is placed under the data root.
    EXPECT_EQ(icon.ResourcePath(), "UI/Icon");
    EXPECT_EQ(icon.Name(), "Icon");
    EXPECT_TRUE(icon.IsResource());
    EXPECT_FALSE(icon.IsStreamingAsset());
    EXPECT_EQ(icon.CachedWWWStreamingAssetPath(), "");

    AssetLink data("Assets/StreamingAssets/sub/data.txt");
    EXPECT_EQ(data.StreamingAssetPath(), PathUtils::GetDataRoot() + "/sub/data.txt");
    EXPECT_EQ(data.CachedWWWStreamingAssetPath(), "jar:file://" + PathUtils::GetDataRoot() + "/sub/data.txt");
    EXPECT_FALSE(data.IsResource());
    EXPECT_EQ(data.Name(), "data");
}

TEST_F(AssetsFolderTest, LinkByIdentifierCachesTheLookup) {
    Write("StreamingAssets/guids", R"({"abc": "Assets/Resources/UI/Icon.png"})");
    AssetLink link;
    link.SetAssetGUID("abc");
    // The link holds only an identifier, and this call turns it into a path through the map; "abc"
    // then behaves like a link made from the full path.
    EXPECT_TRUE(link.IsAssetExists());
    EXPECT_EQ(link.ResourcePath(), "UI/Icon");

    AssetLink missing;
    missing.SetAssetGUID("nope");
    EXPECT_FALSE(missing.IsAssetExists());
    missing.SetAssetGUID("abc");  // the empty path stays cached
    EXPECT_FALSE(missing.IsAssetExists());
}

TEST_F(AssetsFolderTest, LinkLoadsAndUnloadsResourcesAndStreamingAssets) {
    // The file lies directly in the assets folder, without "Resources", because the link loads by
    // its resource path "UI/Words".
    Write("UI/Words.txt", "alpha");
    Write("StreamingAssets/sub/data.csv", "1,2");
    AssetLink words("Assets/Resources/UI/Words.txt");
    ASSERT_NE(words.GetAsset(), nullptr);
    EXPECT_EQ(words.GetAsset()->text, "alpha");
    EXPECT_TRUE(words.IsLoaded());
    EXPECT_EQ(words.GetInstance(), nullptr);  // text is not a template
    // Unload tells whether there was something to release, so the second call returns false.
    EXPECT_TRUE(words.Unload());
    EXPECT_FALSE(words.IsLoaded());
    EXPECT_FALSE(words.Unload());

    AssetLink data("Assets/StreamingAssets/sub/data.csv");
    ASSERT_NE(data.GetWWW(), nullptr);
    EXPECT_EQ(data.GetWWW()->Text().value_or(""), "1,2");
    EXPECT_TRUE(data.Unload());

    AssetLink absent("Assets/StreamingAssets/none.csv");
    EXPECT_EQ(absent.GetWWW(), nullptr);
    EXPECT_FALSE(absent.IsLoaded());

    // Outside both known folders there is nothing to load. Load leaves the link unloaded, and
    // LoadAsync calls back before it returns, so a caller is not left waiting; no engine driver
    // runs in this test.
    AssetLink neither("Assets/Art/x.png");
    neither.Load();
    EXPECT_FALSE(neither.IsLoaded());
    EXPECT_FALSE(neither.Unload());
    bool called = false;
    neither.LoadAsync([&] { called = true; });
    EXPECT_TRUE(called);
    // Copy hands back the same link, so changes made through the result reach the original.
    EXPECT_EQ(&neither.Copy(), &neither);
}

TEST_F(AssetsFolderTest, TemplatesLoadAsInstancesAndAreNotReleased) {
    loom::TestDriver driver;
    EngineSingleton<SharedBehaviour>::ResetForTesting();
    // The template is registered under the resource path, which the link derives as "UI/Badge"
    // from its full path.
    loom::Templates::Register("UI/Badge", [](loom::SceneObject* parent) { return loom::SceneObject::Create("Badge", parent); });
    AssetLink badge("Assets/Resources/UI/Badge.prefab");
    loom::SceneObject* first = badge.GetInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "Badge");
    // Each call builds a new object instead of returning the first.
    EXPECT_NE(badge.GetInstance(), first);
    EXPECT_FALSE(badge.Unload());  // templates are not released this way
    EXPECT_FALSE(badge.IsLoaded());
    loom::Templates::Unregister("UI/Badge");
}

// Frames until the condition holds; the engine's loader thread reads files meanwhile.
template <class Pred>
bool RunUntilLoaded(loom::TestDriver& driver, Pred&& pred) {
    // The limit turns a callback that never comes into a failed test instead of an endless loop.
    // Yielding gives the loader thread a chance to run, and the condition is evaluated once more
    // at the end, so it should have no side effects.
    for (int i = 0; i < 100000 && !pred(); ++i) {
        driver.RunFrames(1);
        std::this_thread::yield();
    }
    return pred();
}

TEST_F(AssetsFolderTest, AsyncLoadsCallBackOnceLoaded) {
    loom::TestDriver driver;
    EngineSingleton<SharedBehaviour>::ResetForTesting();
    AsyncOperationExtension::ResetForTesting();
    Write("UI/Words.txt", "beta");
    Write("StreamingAssets/data.csv", "3");

    AssetLink words("Assets/Resources/UI/Words.txt");
    std::shared_ptr<const LoadedAsset> asset;
    bool called = false;
    words.GetAssetAsync([&](std::shared_ptr<const LoadedAsset> a) {
        // A separate flag is needed because null is a valid result, as the missing file below
        // shows.
        called = true;
        asset = std::move(a);
    });
    EXPECT_TRUE(RunUntilLoaded(driver, [&] { return called; }));
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->text, "beta");

    AssetLink data("Assets/StreamingAssets/data.csv");
    std::shared_ptr<StreamingRequest> request;
    called = false;
    data.GetWWWAsync([&](std::shared_ptr<StreamingRequest> r) {
        called = true;
        request = std::move(r);
    });
    // True as soon as the request exists, so it does not tell that the data has arrived; after a
    // failed load it is false again.
    EXPECT_TRUE(data.IsLoaded());  // while it runs
    EXPECT_TRUE(RunUntilLoaded(driver, [&] { return called; }));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->Text().value_or(""), "3");

    AssetLink absent("Assets/StreamingAssets/none.csv");
    called = false;
    absent.GetWWWAsync([&](std::shared_ptr<StreamingRequest> r) {
        called = true;
        request = std::move(r);
    });
    EXPECT_TRUE(RunUntilLoaded(driver, [&] { return called; }));
    // The variable still held the previous request, so null here proves that the callback
    // delivered null.
    EXPECT_EQ(request, nullptr);
    EXPECT_FALSE(absent.IsLoaded());

    // A link that dies before its load ends calls nobody back.
    called = false;
    {
        AssetLink shortLived("Assets/Resources/UI/Words.txt");
        shortLived.LoadAsync([&] { called = true; });
    }
    // The loader works in order: once a later load has called back, the first one has ended too.
    bool later = false;
    AssetLink next("Assets/Resources/UI/Words.txt");
    next.LoadAsync([&] { later = true; });
    EXPECT_TRUE(RunUntilLoaded(driver, [&] { return later; }));
    EXPECT_FALSE(called);
}

// ---- asynchronous-operation extension ----

struct Operation {
    bool done = false;
    // Polled by the routine; the tests end an operation by setting the flag themselves.
    bool IsDone() const { return done; }
};

// Starts each test without a shared behaviour and with an empty routine list, which the size
// checks depend on. The driver is a member, so the engine already exists when SetUp resets them.
class AsyncOperationExtensionTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineSingleton<SharedBehaviour>::ResetForTesting();
        AsyncOperationExtension::ResetForTesting();
    }
    loom::TestDriver driver_;
};

TEST_F(AsyncOperationExtensionTest, DoneOperationCallsBackInsideStart) {
    auto op = std::make_shared<Operation>();
    op->done = true;
    bool called = false;
    // The first check happens inside the call, so an operation that is already done calls back
    // before any frame runs. The returned reference is still valid.
    loom::RoutineRef ref = AsyncOperationExtension::StartRoutine(op, [&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_TRUE(ref);
    EXPECT_EQ(AsyncOperationExtension::AllRoutines().size(), 1u);  // ended routines stay listed
    // Starting a routine creates the shared behaviour on demand, placed under the "AutoSingletons"
    // object.
    ASSERT_NE(SharedBehaviour::InstanceIfExist(), nullptr);
    EXPECT_EQ(SharedBehaviour::InstanceIfExist()->Owner().Parent()->Name(), "AutoSingletons");
}

TEST_F(AsyncOperationExtensionTest, WaitsFrameByFrame) {
    auto op = std::make_shared<Operation>();
    int calls = 0;
    AsyncOperationExtension::StartRoutine(op, [&] { ++calls; });
    driver_.RunFrames(3);
    EXPECT_EQ(calls, 0);
    op->done = true;
    driver_.RunFrames(1);
    EXPECT_EQ(calls, 1);
    // More frames after the end must not repeat the callback.
    driver_.RunFrames(3);
    EXPECT_EQ(calls, 1);

    // A sequence of three steps: the callback after the third, one step per frame.
    int steps = 0;
    bool finished = false;
    // The function returns true while steps remain. It runs once inside the call (1), then once
    // per frame: 2 and 3 after two frames, and the fourth call in the third frame returns false
    // and triggers the callback.
    AsyncOperationExtension::StartRoutine([&] { return ++steps <= 3; }, [&] { finished = true; });
    EXPECT_EQ(steps, 1);
    driver_.RunFrames(2);
    EXPECT_FALSE(finished);
    driver_.RunFrames(1);
    EXPECT_TRUE(finished);
    EXPECT_EQ(steps, 4);
}

TEST_F(AsyncOperationExtensionTest, StopsOnlyItsOwnRoutines) {
    auto op = std::make_shared<Operation>();
    bool called = false;
    loom::RoutineRef ref = AsyncOperationExtension::StartRoutine(op, [&] { called = true; });
    // An unknown id and an empty reference are ignored, so the running routine stays listed.
    AsyncOperationExtension::StopRoutine(loom::RoutineRef{ref.id + 1000});
    AsyncOperationExtension::StopRoutine(loom::RoutineRef{});
    EXPECT_EQ(AsyncOperationExtension::AllRoutines().size(), 1u);
    // Stopping takes the routine off the list, unlike a normal end, and its callback stays silent
    // even though the operation finishes later.
    AsyncOperationExtension::StopRoutine(ref);
    EXPECT_TRUE(AsyncOperationExtension::AllRoutines().empty());
    op->done = true;
    driver_.RunFrames(2);
    EXPECT_FALSE(called);
}

}  // namespace
