/*
 * Checks how a setting is looked up: a usable remote value wins, then the registered default, and
 * an unknown key gives zero, an empty string or no list. Values convert between types on reading,
 * and a string can hold a list separated by spaces. The tables are static, so the fixture empties
 * them on both sides of a test.
 */
#include "game/services/RSettings.h"

#include <fstream>

#include <gtest/gtest.h>

#include "core/system/Exceptions.h"
#include "engine/os/Log.h"
#include "engine/os/Paths.h"

namespace {

class RSettingsTest : public ::testing::Test {
protected:
    RSettingsTest() { RSettings::ResetForTesting(); }
    ~RSettingsTest() override { RSettings::ResetForTesting(); }

    // Puts values in as if they had been fetched, without going through the file in the data
    // folder.
    static void Remote(const nlohmann::json& values) { RSettings::SetRemoteValuesForTesting(values); }

    loom::LogCapture log_;
    loom::ScopedDataFolder folder_;
};

TEST_F(RSettingsTest, DefaultsAnswerWithoutRemoteValues) {
    RSettings::SetDefault("UseServerTime", true);
    RSettings::SetDefault("NtpServersA", "a.example b.example");
    EXPECT_TRUE(RSettings::GetBool("UseServerTime"));
    EXPECT_EQ(RSettings::GetStringsArray("NtpServersA"), (std::vector<std::string>{"a.example", "b.example"}));
    // The two links answer although nothing registered them here.
    EXPECT_FALSE(RSettings::GetString(RSettings::LinkTerms).empty());
    EXPECT_FALSE(RSettings::GetString(RSettings::LinkFacebook).empty());
    EXPECT_EQ(RSettings::GetInt("Unknown"), 0);
    EXPECT_EQ(RSettings::GetString("Unknown"), "");
    EXPECT_FALSE(RSettings::GetStringsArray("Unknown").has_value());
}

TEST_F(RSettingsTest, DuplicateRegistrationIsRefusedAndKeepsTheFirst) {
    RSettings::SetDefault("Key", 4);
    EXPECT_THROW(RSettings::SetDefault("Key", 5), Modules::General::ArgumentException);
    EXPECT_EQ(RSettings::GetInt("Key"), 4);
    // Defaults live in one table per type, so the same key may be registered again as text. GetInt
    // and GetBool still use the number 4, and GetString prefers the text.
    RSettings::SetDefault("Key", "text");  // another table
    EXPECT_EQ(RSettings::GetInt("Key"), 4);
    EXPECT_TRUE(RSettings::GetBool("Key"));
    EXPECT_EQ(RSettings::GetString("Key"), "text");
}

TEST_F(RSettingsTest, ScalarDefaultsAreTakenAcrossTables) {
    RSettings::SetDefault("F", 2.75f);
    RSettings::SetDefault("D", 0.5);
    RSettings::SetDefault("Yes", " YES ");
    RSettings::SetDefault("False", "False");
    RSettings::SetDefault("Num", "12");
    RSettings::SetDefault("Bad", "twelve");
    // The fraction is cut off; rounding would give 3.
    EXPECT_EQ(RSettings::GetInt("F"), 2);
    EXPECT_TRUE(RSettings::GetBool("F"));
    EXPECT_FLOAT_EQ(RSettings::GetFloat("D"), 0.5f);
    EXPECT_EQ(RSettings::GetString("F"), "2.75");
    // Surrounding spaces and letter case do not matter for a boolean word.
    EXPECT_TRUE(RSettings::GetBool("Yes"));
    EXPECT_FALSE(RSettings::GetBool("False"));
    EXPECT_EQ(RSettings::GetInt("Num"), 12);
    EXPECT_FLOAT_EQ(RSettings::GetFloat("Num"), 12.0f);
    // A default that cannot be converted throws, whereas a malformed remote value is logged and
    // replaced by the default.
    EXPECT_THROW(RSettings::GetInt("Bad"), Modules::General::FormatException);
}

TEST_F(RSettingsTest, RemoteValuesOverrideAndMalformedOnesFallBack) {
    RSettings::SetDefault("UseServerTime", true);
    RSettings::SetDefault("Count", 3);
    RSettings::SetDefault("Name", "default");
    // The first value fits its type and overrides. A word for an integer and a number for a string
    // do not fit, so each is logged once and the default answers.
    Remote({{"UseServerTime", false}, {"Count", "seven"}, {"Name", 5}});
    EXPECT_FALSE(RSettings::GetBool("UseServerTime"));
    EXPECT_EQ(RSettings::GetInt("Count"), 3);
    EXPECT_EQ(RSettings::GetString("Name"), "default");
    EXPECT_EQ(log_.Count(loom::LogLevel::Warning, "'Count'"), 1u);
    EXPECT_EQ(log_.Count(loom::LogLevel::Warning, "'Name'"), 1u);
}

TEST_F(RSettingsTest, RemoteFileOfTheDataFolderIsRead) {
    RSettings::SetDefault("UseServerTime", true);
    {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the reload reads it.
        std::ofstream(loom::Paths::DataFile(RSettings::kRemoteFileName)) << R"({"UseServerTime": 0, "List": "1 2"})";
    }
    RSettings::ReloadRemote();
    EXPECT_FALSE(RSettings::GetBool("UseServerTime"));
    EXPECT_EQ(RSettings::GetInt("List", 1, false), 2);

    { std::ofstream(loom::Paths::DataFile(RSettings::kRemoteFileName)) << "{ not json"; }
    RSettings::ReloadRemote();
    // The failed reload also drops the values of the earlier file: the remote 0 is gone and the
    // default answers.
    EXPECT_TRUE(RSettings::GetBool("UseServerTime"));
    EXPECT_EQ(log_.Count(loom::LogLevel::Error, "remote_settings.json"), 1u);
}

TEST_F(RSettingsTest, ListsKeepEmptyEntriesAndClampIndexes) {
    Remote({{"Hosts", "a  b"}, {"Nums", "1 2 3"}, {"Floats", "0.5 x"}, {"Empty", ""}});
    // Two spaces in a row enclose an empty entry, which keeps its place so that later indexes do
    // not shift.
    EXPECT_EQ(RSettings::GetStringsArray("Hosts"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(RSettings::GetString("Hosts", 1, false), "");

    struct Case {
        int index;
        bool last;
        int expected;
    };
    // "1 2 3" has indexes 0 to 2. A negative index reads the first entry; one past the end reads
    // the last entry when the flag is set and gives 0 otherwise, so 5 gives 3 or 0.
    for (const Case& c : {Case{0, false, 1}, Case{2, false, 3}, Case{5, false, 0}, Case{5, true, 3},
                          Case{-1, false, 1}, Case{-7, true, 1}, Case{3, false, 0}}) {
        EXPECT_EQ(RSettings::GetInt("Nums", c.index, c.last), c.expected) << c.index << " " << c.last;
    }
    EXPECT_FLOAT_EQ(RSettings::GetFloat("Floats", 0, false), 0.5f);
    EXPECT_FLOAT_EQ(RSettings::GetFloat("Floats", 1, false), 0.0f);  // not a number: logged, 0
    EXPECT_EQ(log_.Count(loom::LogLevel::Warning, "'x'"), 1u);

    // An empty string is no list at all, not a list with one empty entry, so even the "last" flag
    // finds nothing to return.
    EXPECT_FALSE(RSettings::GetStringsArray("Empty").has_value());
    EXPECT_EQ(RSettings::GetInt("Empty", 0, true), 0);
    EXPECT_EQ(RSettings::GetString("Empty", 0, true), "");
}

TEST_F(RSettingsTest, EmptyRemoteListHidesTheDefaultList) {
    RSettings::SetDefault("NtpServersA", "a b");
    Remote({{"NtpServersA", ""}});
    // The remote key is present, and that alone decides: there is no fall back to the registered
    // "a b".
    EXPECT_FALSE(RSettings::GetStringsArray("NtpServersA").has_value());
}

}  // namespace
