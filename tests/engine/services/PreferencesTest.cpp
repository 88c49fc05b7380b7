/*
 * Checks that plain and enciphered preferences survive saving, interrupted writes, damage and a
 * lost key. Both stores share one storage object and one file, made of a header line with a
 * checksum and a JSON body; enciphered values sit in the body's "secure" section. Tests set
 * values, save, optionally alter the file or the key, then call Reload so that later reads come
 * from disk. Damage to the file loses all its values, while damage to a sealed value or to the key
 * loses only enciphered ones.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/os/Crypto.h"
#include "engine/os/Files.h"
#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/SecurePreferences.h"

namespace fs = std::filesystem;
using loom::LogLevel;
using loom::Preferences;
using loom::SecurePreferences;

namespace {

// Ties the shared storage to a new scratch folder for each test. The folder member exists before
// SetUp runs, so the first Reload finds no file there. TearDown removes the rename hook as well,
// because a hook left behind would make the saves of later tests fail.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { loom::PreferenceStorage::Shared().Reload(); }
    void TearDown() override {
        loom::PreferenceStorage::Shared().SetBeforeRenameHook({});
        loom::PreferenceStorage::Shared().Reload();
    }

    // A missing file reads as an empty string here.
    std::string FileBytes() { return loom::Files::Read(Preferences::FilePath()).value_or(""); }

    // Rewrites the body of the saved file and fixes its checksum, as someone editing it would.
    void EditBody(const std::function<void(nlohmann::json&)>& edit) {
        std::string bytes = FileBytes();
        // The first newline ends the header; everything after it is the JSON body.
        const auto newline = bytes.find('\n');
        auto body = nlohmann::json::parse(bytes.substr(newline + 1));
        edit(body);
        // The checksum is taken over the very text that is written. Without a matching checksum
        // the whole file would be rejected, and a test could not reach the checks on single
        // values.
        const std::string text = body.dump();
        std::ofstream(Preferences::FilePath(), std::ios::trunc | std::ios::binary)
            << "TAVOLIN-PREFERENCES 1 " << loom::Crypto::Hex(loom::Crypto::Sha256(text)) << "\n"
            << text;
    }

    // Returns a copy of the object that maps the tag of each enciphered name to its sealed,
    // base64-coded value.
    nlohmann::json SecureSection() {
        const std::string bytes = FileBytes();
        return nlohmann::json::parse(bytes.substr(bytes.find('\n') + 1))["secure"];
    }

    // The damaged copies set aside.
    static std::vector<fs::path> CorruptCopies() {
        std::vector<fs::path> copies;
        for (const auto& e : fs::directory_iterator(Preferences::FilePath().parent_path())) {
            if (e.path().filename().string().starts_with("preferences.dat.corrupt-")) copies.push_back(e.path());
        }
        return copies;
    }

    // Builds numbered names, so Key('f', 3) gives "f3".
    static std::string Key(char prefix, std::size_t i) { return fmt::format("{}{}", prefix, i); }

    loom::ScopedDataFolder folder_;
};

// Stores the edge values of each type in both stores and reads them back from the file. Floats are
// compared by their bits, since == would take -0.0f for 0.0f.
TEST_F(PreferencesTest, ValuesKeepTypeAndExactValueAcrossSaveAndReload) {
    const std::vector<float> floats{0.1f, -0.0f, 1e-45f, FLT_MAX, -FLT_MIN, 3.14159274f, INFINITY, -INFINITY};
    // The last text is not valid UTF-8 and contains a zero byte. The explicit length of 12 keeps
    // that byte and what follows it, up to and including the literal's own terminator.
    const std::vector<std::string> texts{"", "plain", "Ünïcødé ЖЁ ğış", std::string("\xff\xfe bad\0utf8", 12)};
    const std::vector<int> ints{0, -1, INT32_MIN, INT32_MAX};
    for (std::size_t i = 0; i < floats.size(); ++i) {
        Preferences::SetFloat(Key('f', i), floats[i]);
        SecurePreferences::SetFloat(Key('f', i), floats[i]);
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Preferences::SetString(Key('s', i), texts[i]);
        SecurePreferences::SetString(Key('s', i), texts[i]);
    }
    for (std::size_t i = 0; i < ints.size(); ++i) {
        Preferences::SetInt(Key('i', i), ints[i]);
        SecurePreferences::SetInt(Key('i', i), ints[i]);
    }
    // NaN is kept out of the list because only its being NaN is checked afterwards, not its exact
    // bits.
    Preferences::SetFloat("nan", NAN);
    SecurePreferences::SetBool("flag", true);
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();

    for (std::size_t i = 0; i < floats.size(); ++i) {
        const std::string key = Key('f', i);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(Preferences::GetFloat(key)), std::bit_cast<std::uint32_t>(floats[i]))
            << key;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(SecurePreferences::GetFloat(key)),
                  std::bit_cast<std::uint32_t>(floats[i]))
            << key;
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(Preferences::GetString(Key('s', i)), texts[i]);
        EXPECT_EQ(SecurePreferences::GetString(Key('s', i)), texts[i]);
    }
    for (std::size_t i = 0; i < ints.size(); ++i) {
        EXPECT_EQ(Preferences::GetInt(Key('i', i)), ints[i]);
        EXPECT_EQ(SecurePreferences::GetInt(Key('i', i)), ints[i]);
    }
    EXPECT_TRUE(std::isnan(Preferences::GetFloat("nan")));
    EXPECT_TRUE(SecurePreferences::GetBool("flag"));

    // A value of another type, or an absent key, gives the default; the stores are separate.
    EXPECT_EQ(Preferences::GetInt("s1", 7), 7);
    EXPECT_EQ(Preferences::GetString("i1", "d"), "d");
    // The secure "i1" exists but holds the int -1. It is not converted to a float, so the default
    // comes back.
    EXPECT_EQ(SecurePreferences::GetFloat("i1", 2.5f), 2.5f);
    EXPECT_FALSE(Preferences::HasKey("flag"));
    EXPECT_FALSE(SecurePreferences::HasKey("nan"));
    EXPECT_EQ(SecurePreferences::GetInt("missing", -3), -3);
}

// A save writes a temporary file and then renames it over the old one. Until the rename the old
// file is untouched, so a stop in between loses only the new values.
TEST_F(PreferencesTest, CrashBeforeRenameLeavesTheOldFileValid) {
    Preferences::SetInt("coins", 100);
    SecurePreferences::SetString("level", "old");
    ASSERT_TRUE(Preferences::Save());

    // Returning false ends the save just before the rename, as a crash there would.
    loom::PreferenceStorage::Shared().SetBeforeRenameHook([] { return false; });
    Preferences::SetInt("coins", 999);
    SecurePreferences::SetString("level", "new");
    EXPECT_FALSE(Preferences::Save());
    EXPECT_EQ(loom::Files::Temporaries(Preferences::FilePath()).size(), 1u);

    loom::LogCapture capture;
    // Drops the unsaved 999 from memory, so the 100 read next comes from the old file.
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("coins"), 100);
    EXPECT_EQ(SecurePreferences::GetString("level"), "old");
    // The leftover temporary file is an expected state and must not be reported.
    EXPECT_EQ(capture.Count(LogLevel::Error) + capture.Count(LogLevel::Warning), 0u);

    // The next good save replaces the leftover temporary file.
    loom::PreferenceStorage::Shared().SetBeforeRenameHook({});
    Preferences::SetInt("coins", 5);
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("coins"), 5);
    EXPECT_TRUE(loom::Files::Temporaries(Preferences::FilePath()).empty());
}

// Each damaged file must give empty stores and a single error, and be kept under a new name with
// its bytes unchanged. A save afterwards must work as usual.
TEST_F(PreferencesTest, DamagedFileReadsAsEmptyWithOneErrorAndIsKeptAside) {
    Preferences::SetInt("a", 1);
    // The long text makes sure that the middle of the file lies in the body. The header takes 87
    // bytes (22 for the name and version, 64 hex digits, a newline), and with 200 more the
    // midpoint is at least 143.
    Preferences::SetString("b", std::string(200, 'x'));
    SecurePreferences::SetInt("c", 3);
    ASSERT_TRUE(Preferences::Save());
    const std::string good = FileBytes();

    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string flipped = good;
    flipped[flipped.size() / 2] ^= 0x01;
    const std::vector<Case> cases{
        {"truncated body", good.substr(0, good.size() / 2)},
        {"truncated header", good.substr(0, 10)},
        {"empty", ""},
        {"one flipped bit", flipped},
        {"garbage", "\x00\x01\x02 not preferences"},
        {"plain JSON", R"({"plain":{"a":{"int":1}}})"},
    };
    // The reference matters: the case number is worked out below from the address of c within the
    // vector.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(Preferences::FilePath(), std::ios::trunc | std::ios::binary) << c.bytes;
        loom::LogCapture capture;
        Preferences::Reload();
        EXPECT_FALSE(Preferences::HasKey("a"));
        EXPECT_FALSE(SecurePreferences::HasKey("c"));
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
        const auto copies = CorruptCopies();
        // One more copy is expected after each case, so the third case, at index 2, must find
        // three.
        EXPECT_EQ(copies.size(), static_cast<std::size_t>(&c - cases.data()) + 1);  // none replaced
        EXPECT_TRUE(std::any_of(copies.begin(), copies.end(),
                                [&](const fs::path& p) { return loom::Files::Read(p) == c.bytes; }));
        // The store goes on working.
        Preferences::SetInt("a", 2);
        // Writes a good file again, which the next case then overwrites.
        EXPECT_TRUE(Preferences::Save());
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt("a"), 2);
    }

    // A missing file is the normal state of a new install, so it earns an info line and no error.
    fs::remove(Preferences::FilePath());
    loom::LogCapture capture;
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_EQ(capture.Count(LogLevel::Info, "no preferences file"), 1u);
}

// Searches the raw file for names and values. Those of the secure store must not appear, not even
// the digits of a number, while plain ones stay readable.
TEST_F(PreferencesTest, EncipheredNamesAndValuesNeverAppearInTheFile) {
    SecurePreferences::SetString("TvSecretWord", "crossword-answer");
    SecurePreferences::SetInt("TvCoins", 123456789);
    Preferences::SetString("MainButtonActivated", "visible-plain");
    Preferences::SetString("Greeting", "Привет, dünya");  // valid UTF-8 stays readable text
    ASSERT_TRUE(Preferences::Save());
    const std::string bytes = FileBytes();
    EXPECT_EQ(bytes.find("TvSecretWord"), std::string::npos);
    EXPECT_EQ(bytes.find("crossword-answer"), std::string::npos);
    EXPECT_EQ(bytes.find("TvCoins"), std::string::npos);
    EXPECT_EQ(bytes.find("123456789"), std::string::npos);
    EXPECT_NE(bytes.find("visible-plain"), std::string::npos);
    EXPECT_NE(bytes.find("Привет, dünya"), std::string::npos);

    const fs::path key = Preferences::FilePath().parent_path() / loom::PreferenceStorage::kKeyFileName;
    // The install key is a separate file of 32 bytes that only its owner can read and write. It
    // must not turn up inside the preferences file either.
    EXPECT_EQ(fs::file_size(key), 32u);
    EXPECT_EQ(fs::status(key).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(bytes.find(loom::Files::Read(key).value()), std::string::npos);

    // Saving the same value again seals it under a fresh nonce: equal values are not recognisable.
    SecurePreferences::SetString("Other", "crossword-answer");
    ASSERT_TRUE(Preferences::Save());
    // The set merges equal strings. Three names are stored and two share the value
    // "crossword-answer", so three entries mean that the equal values were sealed differently.
    std::set<std::string> sealed;
    // A named copy is needed, because items() refers to the object and a temporary would be gone
    // before the loop runs.
    const nlohmann::json secure = SecureSection();
    for (const auto& [tag, v] : secure.items()) sealed.insert(v.get<std::string>());
    EXPECT_EQ(sealed.size(), 3u);
}

// Each edit spoils one sealed value and leaves the rest of the file valid. The spoilt value must
// read as absent with one warning, while the other enciphered values and the plain one stay
// available.
TEST_F(PreferencesTest, TamperedEncipheredValueReadsAbsentAndOthersSurvive) {
    struct Case {
        const char* name;
        // Receives the "secure" section with the tags of the value to spoil and of an intact
        // neighbour.
        std::function<void(nlohmann::json& secure, const std::string& victim, const std::string& other)> edit;
    };
    const std::vector<Case> cases{
        {"flipped ciphertext byte",
         [](nlohmann::json& s, const std::string& victim, const std::string&) {
             // The value is decoded, changed and encoded again so that it remains valid base64.
             // The failure then comes from authentication and not from decoding.
             auto raw = loom::Crypto::FromBase64(s[victim].get<std::string>()).value();
             raw[14] ^= 0x20;
             s[victim] = loom::Crypto::Base64(raw);
         }},
        {"value moved from another key",
         [](nlohmann::json& s, const std::string& victim, const std::string& other) { s[victim] = s[other]; }},
        {"cut value", [](nlohmann::json& s, const std::string& victim,
                         const std::string&) { s[victim] = s[victim].get<std::string>().substr(0, 8); }},
        {"not base64", [](nlohmann::json& s, const std::string& victim, const std::string&) { s[victim] = "!!"; }},
        {"not text", [](nlohmann::json& s, const std::string& victim, const std::string&) { s[victim] = 5; }},
    };
    // Finds the tag that stands for a name by saving that name alone and taking the only entry.
    // The cases below rely on a name keeping its tag after DeleteAll and further saves.
    auto onlyTag = [this](const char* key) {
        Preferences::DeleteAll();
        SecurePreferences::SetInt(key, 0);
        EXPECT_TRUE(Preferences::Save());
        const nlohmann::json secure = SecureSection();
        return secure.begin().key();
    };
    const std::string victimTag = onlyTag("victim");
    const std::string otherTag = onlyTag("other");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences::DeleteAll();
        SecurePreferences::SetInt("victim", 1);
        SecurePreferences::SetInt("other", 2);
        SecurePreferences::SetString("third", "three");
        Preferences::SetInt("plain", 4);
        ASSERT_TRUE(Preferences::Save());
        // EditBody renews the checksum, so the file as a whole is accepted and just the edited
        // value is in doubt.
        EditBody([&](nlohmann::json& body) { c.edit(body["secure"], victimTag, otherTag); });
        loom::LogCapture capture;
        Preferences::Reload();
        EXPECT_FALSE(SecurePreferences::HasKey("victim"));
        EXPECT_EQ(SecurePreferences::GetInt("victim", -1), -1);
        EXPECT_EQ(SecurePreferences::GetInt("other"), 2);
        EXPECT_EQ(SecurePreferences::GetString("third"), "three");
        EXPECT_EQ(Preferences::GetInt("plain"), 4);
        // The victim is looked up twice above, yet the warning must appear once.
        EXPECT_EQ(capture.Count(LogLevel::Warning, "failed authentication"), 1u);
    }
}

// The stores are separate for reading but are cleared together, whichever of them is asked. The
// test calls both functions through pointers of the same type.
TEST_F(PreferencesTest, DeleteAllFromEitherStoreClearsBoth) {
    for (auto deleteAll : {&Preferences::DeleteAll, &SecurePreferences::DeleteAll}) {
        Preferences::SetInt("plain", 1);
        SecurePreferences::SetInt("secret", 2);
        ASSERT_TRUE(Preferences::Save());
        deleteAll();
        EXPECT_FALSE(Preferences::HasKey("plain"));
        EXPECT_FALSE(SecurePreferences::HasKey("secret"));
        // Saving through the secure store writes the shared file, so the reload shows that the
        // plain value is gone from disk too.
        ASSERT_TRUE(SecurePreferences::Save());
        Preferences::Reload();
        EXPECT_FALSE(Preferences::HasKey("plain"));
        EXPECT_FALSE(SecurePreferences::HasKey("secret"));
    }
}

// Plain values don't depend on the install key and must survive its loss. Enciphered ones can no
// longer be opened and read as absent.
TEST_F(PreferencesTest, LostInstallKeyDropsOnlyEncipheredValues) {
    Preferences::SetInt("plain", 1);
    SecurePreferences::SetInt("secret", 2);
    ASSERT_TRUE(Preferences::Save());
    const fs::path key = Preferences::FilePath().parent_path() / loom::PreferenceStorage::kKeyFileName;

    // The second round starts with the 3 saved under the key made in the first round, so there is
    // again a sealed value to lose.
    for (const char* damage : {"missing", "short"}) {
        SCOPED_TRACE(damage);
        if (std::string(damage) == "missing") {
            fs::remove(key);
        } else {
            // Five bytes instead of 32: a key of the wrong length counts as lost.
            std::ofstream(key, std::ios::trunc) << "short";
        }
        loom::LogCapture capture;
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt("plain"), 1);
        EXPECT_FALSE(SecurePreferences::HasKey("secret"));
        // One message in total is required, at either level, as the two kinds of damage share this
        // check.
        EXPECT_EQ(capture.Count(LogLevel::Warning) + capture.Count(LogLevel::Error), 1u);
        // A new key is made; values set from now on survive.
        SecurePreferences::SetInt("secret", 3);
        ASSERT_TRUE(Preferences::Save());
        Preferences::Reload();
        EXPECT_EQ(SecurePreferences::GetInt("secret"), 3);
    }
}

}  // namespace
