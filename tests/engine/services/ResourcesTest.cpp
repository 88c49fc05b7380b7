/*
 * Checks how assets are found and read: text by path without extension, the same in the
 * background, streaming assets, data files and settings. Write places files in an assets folder
 * inside the scratch data folder, and the loaders must then find them, give nothing, or log a
 * refusal. Background loads finish only while the main-thread queue is drained. Settings begin
 * with the defaults of their type and take over what the asset provides; an absent or unusable
 * asset leaves the defaults and logs one line.
 */
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/runtime/MainThreadQueue.h"

namespace fs = std::filesystem;
using loom::LogLevel;
using loom::Resources;

namespace {

// Points the process-wide assets folder into the scratch folder. TearDown resets it before the
// members, and with them the scratch folder, are destroyed.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets_ = data_.Path() / "assets";
        loom::Paths::SetAssetsFolder(assets_);
    }
    void TearDown() override { loom::Paths::ResetAssetsFolder(); }

    void Write(const fs::path& relative, const std::string& text) {
        // A file stream doesn't create folders and would fail without a word, so the parents are
        // made first.
        fs::create_directories((assets_ / relative).parent_path());
        std::ofstream(assets_ / relative, std::ios::binary) << text;
    }

    loom::ScopedDataFolder data_;
    fs::path assets_;
};

TEST_F(ResourcesTest, TextAssetsResolveByExtensionOrder) {
    Write("Levels/both.txt", "txt");
    Write("Levels/both.json", "json");
    Write("Levels/levels.json", "[1,2]");
    Write("WordsDB/AllInOne/enWords.bytes", "bytes");
    Write("WordsDB/AllInOne/enQuote", "bare");
    Write("Levels/food.json.txt", "double");
    Write("Pictures/icon.png", "png");
    // A folder that matches the name and extension must not be taken for a text asset.
    fs::create_directories(assets_ / "Folder.txt");

    struct Case {
        const char* path;
        std::optional<std::string> text;
    };
    // Extensions are added to the path, not exchanged: "Levels/food.json" finds food.json.txt. A
    // path that already names a file is used as it is, .txt comes before .json, and a .png is not
    // considered text.
    const Case cases[] = {
        {"Levels/both", "txt"},   {"Levels/levels", "[1,2]"},       {"WordsDB/AllInOne/enWords", "bytes"},
        {"WordsDB/AllInOne/enQuote", "bare"}, {"Levels/levels.json", "[1,2]"}, {"Levels/food.json", "double"},
        {"Pictures/icon", std::nullopt}, {"Folder", std::nullopt},   {"Levels/missing", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Resources::LoadText(c.path), c.text) << c.path;
    }

    loom::LogCapture capture;
    // The form of the path decides, not where it leads. The first one would end at an existing
    // asset, yet it is refused for its parent step, like the absolute and the empty path.
    for (const char* bad : {"../assets/Levels/both", "/etc/hostname", "Levels/../../x", ""}) {
        EXPECT_EQ(Resources::LoadText(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(capture.Count(LogLevel::Warning, "refused"), 4u);
}

TEST_F(ResourcesTest, AsyncLoadCompletesOnTheMainThreadDrain) {
    Write("Levels/crosswords-en.json", "[{\"words\":[]}]");
    auto found = Resources::LoadTextAsync("Levels/crosswords-en");
    auto missing = Resources::LoadTextAsync("Levels/crosswords-xx");
    // Nothing completes outside a drain of the main-thread queue.
    EXPECT_FALSE(found->IsDone());
    EXPECT_LT(found->Progress(), 1.0f);

    int drains = 0;
    // The limit on drains turns a load that never finishes into a failed assertion instead of a
    // hang. Yielding gives other threads a chance to run between drains.
    while (!(found->IsDone() && missing->IsDone()) && drains < 100000) {
        loom::MainThreadQueue::Shared().Drain();
        ++drains;
        std::this_thread::yield();
    }
    ASSERT_TRUE(found->IsDone());
    ASSERT_TRUE(missing->IsDone());
    EXPECT_EQ(found->Progress(), 1.0f);
    EXPECT_EQ(found->Text(), "[{\"words\":[]}]");
    // A missing asset completes as well, with no text, so a caller that waits for it isn't stuck.
    EXPECT_EQ(missing->Text(), std::nullopt);
    EXPECT_EQ(found->Path(), "Levels/crosswords-en");
}

TEST_F(ResourcesTest, StreamingAssetsAndDataFiles) {
    Write("StreamingAssets/guids", R"({"a":"b"})");
    EXPECT_EQ(Resources::LoadStreamingAsset("guids"), R"({"a":"b"})");
    EXPECT_EQ(Resources::LoadStreamingAsset("missing"), std::nullopt);
    EXPECT_EQ(Resources::StreamingAssetPath("guids"), assets_ / "StreamingAssets" / "guids");

    EXPECT_FALSE(Resources::DataFileExists("levelscache.json"));
    // The explicit length keeps the zero byte, which would otherwise end the string. Reading must
    // return both bytes.
    std::ofstream(data_.Path() / "levelscache.json", std::ios::binary) << std::string("\x04\x00", 2);
    EXPECT_TRUE(Resources::DataFileExists("levelscache.json"));
    EXPECT_EQ(Resources::ReadDataFile("levelscache.json"), std::string("\x04\x00", 2));
}

// Settings type without a JSON conversion of its own; MergeSettings below fills it field by field.
struct MergedSettings {
    int timeout = 30;
    std::string endpoint = "https://example.org";
    std::vector<std::string> tags;
};

void MergeSettings(MergedSettings& s, const nlohmann::json& j) {
    // The current value serves as the default, so a field the asset leaves out keeps what it had.
    // A value of the wrong type makes the library throw.
    s.timeout = j.value("timeout", s.timeout);
    s.endpoint = j.value("endpoint", s.endpoint);
    // The list from the asset replaces the earlier tags; nothing is appended.
    if (j.contains("tags")) s.tags = j.at("tags").get<std::vector<std::string>>();
}

struct LibrarySettings {
    int count = 5;
    bool enabled = true;
};
// The second way to read settings: the generated conversion takes missing fields from a
// default-constructed object, so {"enabled": false} leaves count at 5.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LibrarySettings, count, enabled)

TEST_F(ResourcesTest, SettingsAssetsStartFromDefaults) {
    Write("Settings/MergedSettings.json", R"({"timeout": 5, "unknown": 1})");
    Write("Settings/LibrarySettings.json", R"({"enabled": false})");
    {
        // This capture ends with the block, before the cases that are meant to log. Good assets,
        // even one with an unknown field, must log nothing.
        loom::LogCapture capture;
        auto merged = Resources::LoadSettings<MergedSettings>("MergedSettings");
        EXPECT_EQ(merged.timeout, 5);
        EXPECT_EQ(merged.endpoint, "https://example.org");
        auto library = Resources::LoadSettings<LibrarySettings>("LibrarySettings");
        EXPECT_EQ(library.count, 5);
        EXPECT_FALSE(library.enabled);
        EXPECT_TRUE(capture.Lines().empty());
    }

    struct Case {
        const char* name;
        const char* contents;  // nullptr: no asset
        LogLevel level;
        const char* line;
    };
    // The JSON library parses this but overflows the stack copying it.
    const std::string deep = "{\"timeout\": " + std::string(60000, '[') + std::string(60000, ']') + "}";
    // The cases hold bare pointers, so deep has to be a named string that outlives them.
    const Case cases[] = {
        {"nested 60,000 deep", deep.c_str(), LogLevel::Error, "MergedSettings.json"},
        {"absent", nullptr, LogLevel::Warning, "No instance of MergedSettings found, using default values"},
        {"malformed", "{\"timeout\": ", LogLevel::Error, "MergedSettings.json"},
        {"not an object", "[1, 2]", LogLevel::Error, "MergedSettings.json"},
        {"wrong value type", R"({"timeout": "soon"})", LogLevel::Error, "MergedSettings.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the asset of the case before, or the "absent" case would find it. Removing a
        // file that isn't there is no error.
        fs::remove(Resources::SettingsPath("MergedSettings"));
        if (c.contents) Write("Settings/MergedSettings.json", c.contents);
        loom::LogCapture capture;
        auto s = Resources::LoadSettings<MergedSettings>("MergedSettings");
        EXPECT_EQ(s.timeout, 30);
        EXPECT_EQ(s.endpoint, "https://example.org");
        // Stops the test on a wrong count, since the next checks index the first line.
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].level, c.level);
        EXPECT_NE(capture.Lines()[0].text.find(c.line), std::string::npos) << capture.Lines()[0].text;
    }

    loom::SettingsStatus status{};
    // The last case left this asset in place, so the path leads to an existing file. The parent
    // step still rules it out, and the status reports it as absent.
    EXPECT_EQ(Resources::LoadSettingsJson("../Settings/MergedSettings", &status), std::nullopt);
    EXPECT_EQ(status, loom::SettingsStatus::Absent);
}

}  // namespace
