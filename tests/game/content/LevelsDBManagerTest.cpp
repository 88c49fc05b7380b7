/*
 * Checks how daily level templates are read, filtered and served, from the packaged JSON or from a
 * binary file in the data folder that takes its place. A test writes the files, then creates the
 * component, which loads in its first frame, so files written later are not seen. Bad templates
 * are dropped, while a bad fixed word set costs only that set and leaves its template for the
 * generator. Results are read through a clamped index, the level count, a session flag and the
 * captured log.
 */
#include "game/content/LevelsDBManager.h"

#include <gmock/gmock.h>

#include <fmt/format.h>

#include "ContentFixture.h"
#include "engine/scene/Scene.h"
#include "game/content/TaggedJson.h"
#include "game/state/GameSession.h"

namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// The three templates cover the choices for the coin factor (absent, zero, given) and for the
// fixed words (absent, filled, an empty object).
constexpr std::string_view kTemplates = R"([
  {"words":[3,3,4],"diffmin":2,"diffmax":5},
  {"words":[3,4,5],"diffmin":4,"diffmax":8,"bonuscoinsfactor":0,
   "fixedlevel":{"tr":["iki","ikiz"],"en":["tie","it"],"de":[]},"keywords":{"tr":"şişi","ru":"ёж","en":"cake"}},
  {"words":[4,4,5,6],"bonuscoinsfactor":0.35,"fixedlevel":{},"keywords":{}}
])";

class LevelsDB : public ContentFixture {
protected:
    // Files must be in place before this call, since the load happens in the frame it runs. That
    // one frame is enough: unlike the crossword database, there is no load to wait for.
    LevelsDBManager* Create() {
        db_ = loom::SceneObject::Create("LevelsDB")->AddComponent<LevelsDBManager>();
        engine_.RunFrame();  // registers and loads on its first frame
        return db_;
    }

    // Dangles after a test has destroyed the owner, until the next Create sets it again.
    LevelsDBManager* db_ = nullptr;
};

TEST_F(LevelsDB, LoadsThePackagedTemplatesOnItsFirstFrame) {
    WriteAsset("Levels/levels.json", kTemplates);
    // Built by hand because Create would run the first frame, and the check below needs the moment
    // before it.
    db_ = loom::SceneObject::Create("LevelsDB")->AddComponent<LevelsDBManager>();
    EXPECT_FALSE(Toolbox::Instance()->levelsDBManager);
    engine_.RunFrame();
    EXPECT_EQ(Toolbox::Instance()->levelsDBManager.Get(), db_);
    EXPECT_TRUE(db_->Owner().GetScene()->IsPersistent());
    EXPECT_EQ(db_->numberOfLevels, 3);
    EXPECT_TRUE(Sp().Session().startLevelsLoaded);
}

TEST_F(LevelsDB, ReadsTemplatesWithTheClampAndUpperCase) {
    WriteAsset("Levels/levels.json", kTemplates);
    Create();

    const LevelData first = db_->GetDailyLevelData(0);
    EXPECT_THAT(first.wordsLenths, ElementsAre(3, 3, 4));
    EXPECT_EQ(first.lexxDiffMin, 2);
    EXPECT_EQ(first.lexxDiffMax, 5);
    EXPECT_FLOAT_EQ(first.bonusCoinsFactor, 0.1f);  // the state object's factor when absent
    EXPECT_FALSE(first.fixedlevel);
    EXPECT_TRUE(first.keywords.empty());

    const LevelData second = db_->GetDailyLevelData(1);
    EXPECT_FLOAT_EQ(second.bonusCoinsFactor, 0.0f);  // zero stays zero: no daily coins
    ASSERT_TRUE(second.fixedlevel);
    // Each set upper-cased in the rules of the language that names it; an empty set is left out.
    EXPECT_THAT(*second.fixedlevel, ElementsAre(Pair("en", ElementsAre("TIE", "IT")),
                                                Pair("tr", ElementsAre("İKİ", "İKİZ"))));
    // Keywords are upper-cased by language too. Under Turkish rules the dotted i becomes İ, so
    // "şişi" gives ŞİŞİ, while the English "cake" becomes a plain CAKE.
    EXPECT_THAT(second.keywords, ElementsAre(Pair("en", "CAKE"), Pair("ru", "ЁЖ"), Pair("tr", "ŞİŞİ")));

    const LevelData third = db_->GetDailyLevelData(2);
    EXPECT_FALSE(third.fixedlevel);  // an empty object gives no map at all
    EXPECT_FLOAT_EQ(third.bonusCoinsFactor, 0.35f);

    struct Case {
        int index;
        std::vector<std::int32_t> lengths;
    };
    // With three templates the valid indexes are 0 to 2: -5 is clamped to the first template, and
    // 3 and 1000 to the last.
    for (const Case& c : {Case{-5, {3, 3, 4}}, Case{3, {4, 4, 5, 6}}, Case{1000, {4, 4, 5, 6}}}) {
        EXPECT_EQ(db_->GetDailyLevelData(c.index).wordsLenths, c.lengths) << c.index;
    }
}

TEST_F(LevelsDB, TemplatesWithoutUsableWordLengthsAreDroppedAtLoad) {
    // Word lengths must be whole numbers from 2 to 7. Seven entries fail: an empty list, no list,
    // a text among the numbers, 8, 1, 3.5, and an entry that is no object. The last entry holds
    // both limits and shows that 7.0 passes as a whole number.
    WriteAsset("Levels/levels.json", R"([
      {"words":[]}, {"diffmin":1}, {"words":[3,"4"]}, {"words":[3,8]}, {"words":[1,3]}, {"words":[3.5]},
      "x", {"words":[2,7.0]}])");
    Create();
    EXPECT_EQ(db_->numberOfLevels, 1);
    EXPECT_THAT(db_->GetDailyLevelData(0).wordsLenths, ElementsAre(2, 7));
    EXPECT_EQ(log_.Count(loom::LogLevel::Error, "template dropped"), 7u);
}

TEST_F(LevelsDB, FixedWordsThatCannotBePlayedAreLeftToTheGenerator) {
    const std::string longWord(200, 'a');
    // In the first template the English set fails, as PIE has no T for TIE, while the Russian and
    // Turkish sets are sound. The second fails in all four languages: a word of 200 letters, one
    // of a single letter, a text instead of a list, and a number as a word. The third has one word
    // too many.
    WriteAsset("Levels/levels.json", fmt::format(R"([
      {{"words":[3,3],"fixedlevel":{{"en":["pie","tie"],"ru":["кот","ток"],"tr":["ışık","şık"]}}}},
      {{"words":[3,3],"fixedlevel":{{"en":["{}","at"],"de":["a","ab"],"fr":"mot","it":[5]}}}},
      {{"words":[3,3],"fixedlevel":{{"en":["at","ta","at","ta","at","ta","at","ta","at","ta","at","ta","at","ta",
                                          "at","ta","at"]}}}}])",
                                                 longWord));
    Create();
    ASSERT_EQ(db_->numberOfLevels, 3);  // the templates stay, for the generator
    // Sets are judged one by one, so losing the English one leaves the other two languages in the
    // map.
    const LevelData first = db_->GetDailyLevelData(0);
    ASSERT_TRUE(first.fixedlevel);
    EXPECT_THAT(*first.fixedlevel, ElementsAre(Pair("ru", ElementsAre("КОТ", "ТОК")),
                                               Pair("tr", ElementsAre("IŞIK", "ŞIK"))));
    // When no set survives, the optional itself is empty, not a map without entries, so testing
    // the optional is enough to choose the generator.
    EXPECT_FALSE(db_->GetDailyLevelData(1).fixedlevel);
    EXPECT_FALSE(db_->GetDailyLevelData(2).fixedlevel);
    EXPECT_EQ(log_.Count(loom::LogLevel::Error, "TIE cannot be spelled from the letters of PIE"), 1u);
    EXPECT_EQ(log_.Count(loom::LogLevel::Error, "a word of 200 letters"), 1u);
    EXPECT_EQ(log_.Count(loom::LogLevel::Error, "a word of 1 letters"), 1u);
    EXPECT_EQ(log_.Count(loom::LogLevel::Error, "17 words, more than 16"), 1u);
    // One set from the first template, four from the second and one from the third make six.
    EXPECT_EQ(log_.Count(loom::LogLevel::Error, "the generator makes that level instead"), 6u);
}

TEST_F(LevelsDB, ManyDroppedTemplatesLogOneLineForTheRest) {
    std::string text = "[";
    // Enough bad entries that one log line for each would flood the log. The long row of sevens
    // added after the loop is dropped as well, which makes 5001, and only [3,4] is left.
    for (int i = 0; i < 5000; ++i) text += R"({"words":[]},)";
    text += R"({"words":[7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7]}, {"words":[3,4]}])";
    WriteAsset("Levels/levels.json", text);
    Create();
    EXPECT_EQ(db_->numberOfLevels, 1);
    // The first ten drops get a line each and one line sums up the rest: 5001 - 10 = 4991, so 11
    // lines in all.
    EXPECT_EQ(log_.Count(loom::LogLevel::Error), 11u);
    EXPECT_EQ(log_.Count(loom::LogLevel::Error, "4991 more templates or fixed word sets dropped"), 1u);
}

TEST_F(LevelsDB, TheDataFolderFileReplacesThePackagedTemplates) {
    WriteAsset("Levels/levels.json", kTemplates);
    // The file is in the tagged binary format, which stores numbers as doubles, so lengths and
    // difficulties arrive as 5.0 or 2.0 and must still be taken as integers.
    WriteDataFile("levelscache.json", TaggedJson::Write(nlohmann::json::parse(R"([
        {"words":[5,5],"diffmin":1,"diffmax":2,"keywords":{"tr":"ilik"}},
        {"words":[6,6],"bonuscoinsfactor":0.5}])")));
    Create();

    // Two and not five: the data folder file replaces the three packaged templates and is not
    // merged with them.
    EXPECT_EQ(db_->numberOfLevels, 2);
    EXPECT_TRUE(Sp().Session().startLevelsLoaded);
    const LevelData first = db_->GetDailyLevelData(0);
    EXPECT_THAT(first.wordsLenths, ElementsAre(5, 5));  // doubles in the file
    EXPECT_EQ(first.lexxDiffMax, 2);
    EXPECT_THAT(first.keywords, ElementsAre(Pair("tr", "İLİK")));
    // Index 7 is clamped to the last of the two templates, the one with a factor of 0.5.
    EXPECT_FLOAT_EQ(db_->GetDailyLevelData(7).bonusCoinsFactor, 0.5f);
}

TEST_F(LevelsDB, AnUnreadableDataFolderFileCountsAsAbsent) {
    WriteAsset("Levels/levels.json", kTemplates);
    struct Case {
        const char* name;
        std::string bytes;
        const char* logged;
    };
    const std::string good = TaggedJson::Write(nlohmann::json::parse(R"([{"words":[5,5]}])"));
    // The JSON text fails on its first byte, since "[" is 91 and no such tag exists. The truncated
    // and empty files fail while being decoded. The other two decode well but hold nothing that
    // can serve as templates.
    const Case cases[] = {
        {"JSON text", std::string(kTemplates), "unknown tag 91"},
        {"truncated", good.substr(0, good.size() - 3), "truncated"},
        {"not an array", TaggedJson::Write(nlohmann::json::parse(R"({"words":[5]})")), "does not hold an array"},
        {"no usable template", TaggedJson::Write(nlohmann::json::parse(R"([{"words":[]}])")), "holds no usable"},
        {"empty", "", "truncated node"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteDataFile("levelscache.json", c.bytes);
        log_.Clear();
        // A new component for each case, because the file is read only on a component's first
        // frame.
        Create();
        EXPECT_EQ(db_->numberOfLevels, 3);  // the packaged templates
        // Each failure gives one general message and one reason, so the log shows both that the
        // file was passed over and why.
        EXPECT_EQ(log_.Count(loom::LogLevel::Error, "levelscache.json in the data folder is unreadable"), 1u);
        EXPECT_EQ(log_.Count(loom::LogLevel::Error, c.logged), 1u);
        // Removes this round's component before the next one is created, so two databases do not
        // exist side by side. db_ must not be used again until then.
        loom::Destroy(&db_->Owner());
    }
}

TEST_F(LevelsDB, MissingOrMalformedPackagedTemplatesLeaveTheFlagDown) {
    struct Case {
        const char* name;
        // No value means that there is to be no file at all, which is a different case from a file
        // with unusable text.
        std::optional<std::string_view> text;
        const char* logged;
    };
    const Case cases[] = {
        {"missing", std::nullopt, "Levels/levels.json is missing"},
        {"not JSON", "[{\"words\":[3,", "Levels/levels.json is not valid JSON"},
        {"not an array", "{\"words\":[3]}", "Levels/levels.json is not a JSON array"},
        {"no usable template", "[{\"words\":[]}]", "holds no usable template"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text) WriteAsset("Levels/levels.json", *c.text); else RemoveAsset("Levels/levels.json");
        log_.Clear();
        Create();
        EXPECT_FALSE(Sp().Session().startLevelsLoaded);
        EXPECT_EQ(db_->numberOfLevels, 0);
        EXPECT_EQ(log_.Count(loom::LogLevel::Error, c.logged), 1u);
        // A safe empty record rather than a read outside the array.
        const LevelData data = db_->GetDailyLevelData(5);
        EXPECT_TRUE(data.wordsLenths.empty());
        // Even the empty record carries the state object's coin factor, as a template without its
        // own factor does.
        EXPECT_FLOAT_EQ(data.bonusCoinsFactor, 0.1f);
        loom::Destroy(&db_->Owner());
    }
}

TEST(LevelsDBResource, LoadResourceTextfileDropsEveryJsonExtension) {
    loom::LogCapture log;
    // mkdtemp writes the folder's final name over the X characters, so it needs a writable buffer,
    // and the string holds the real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "tavolin-levels-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path assets = pattern;
    std::filesystem::create_directories(assets / "Levels");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the lookup below reads it.
    std::ofstream(assets / "Levels" / "levels.txt") << "[1]";
    loom::Paths::SetAssetsFolder(assets);
    EXPECT_EQ(LevelsDBManager::LoadResourceTextfile("Levels/levels.json"), "[1]");
    // Removing ".json" in both places turns "lev.jsonels.json" into "levels", and the file found
    // for that is levels.txt. Cutting only the ending would look for another name.
    EXPECT_EQ(LevelsDBManager::LoadResourceTextfile("Levels/lev.jsonels.json"), "[1]");
    EXPECT_EQ(LevelsDBManager::LoadResourceTextfile("Levels/other.json"), std::nullopt);
    // The assets folder is a setting shared by the whole process. It is put back before the folder
    // is deleted, so later tests do not look for assets in a path that is gone.
    loom::Paths::ResetAssetsFolder();
    std::filesystem::remove_all(assets);
}

}  // namespace
