/*
 * Checks the digest helpers, the device id built on them and a cancellation source. The id is the
 * salted SHA-1 of the lower-cased identifier; it is saved in CustomPlayerPrefs, kept in memory and
 * answered from there. The fixture supplies the identifier and counts its reads, so the tests can
 * tell a computed id from a remembered one.
 */
#include <gtest/gtest.h>

#include <regex>

#include "core/state/CustomPlayerPrefs.h"
#include "engine/os/Paths.h"
#include "engine/prefs/Preferences.h"
#include "platform/utilities/DeviceInfo.h"
#include "platform/utilities/HashUtilities.h"

namespace {

using namespace Modules::General;
using HelperClasses::DeviceInfo;
using HelperClasses::HashUtilities;

// Appending the salt makes "ab" with "c" hash the same text as "abc". The HMAC takes the message
// first and the key second, and unlike the others it is Base64: 32 bytes become 44 characters.
TEST(HashUtilitiesTest, DigestsAreLowerHexWithTheSaltAppended) {
    EXPECT_EQ(HashUtilities::Md5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(HashUtilities::Sha1Hash("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(HashUtilities::Sha1Hash("ab", "c"), HashUtilities::Sha1Hash("abc"));
    EXPECT_EQ(HashUtilities::Md5Hash("", "abc"), HashUtilities::Md5Hash("abc"));
    EXPECT_EQ(HashUtilities::SHA256HMAC("what do ya want for nothing?", "Jefe"), "W9zBRr9gdU5qBCQmCJV1x1oAPwidJzmDnexYuWTsOEM=");
}

class DeviceInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        loom::Preferences::Reload();
        UseIdentifier("ABC-Def");
    }
    void TearDown() override {
        // The source captures the fixture, so it has to be removed before the fixture is
        // destroyed.
        DeviceInfo::SetDeviceIdentifierSourceForTests(nullptr);
        loom::Preferences::Reload();
    }
    void UseIdentifier(std::string identifier) {
        DeviceInfo::SetDeviceIdentifierSourceForTests([this, identifier] {
            ++identifierReads;
            return identifier;
        });
    }
    // A new run: the cached id is gone, the store is read from disk.
    void Restart() {
        // Saved before the reload, which would otherwise lose values that are not on disk yet.
        CustomPlayerPrefs::Save();
        loom::Preferences::Reload();
        DeviceInfo::ResetForTests();
    }
    // Relies on the callback running before RequestDeviceId returns; a later answer would leave
    // the result empty.
    static std::string Id() {
        std::string id;
        DeviceInfo::RequestDeviceId([&](const std::string& value) { id = value; });
        return id;
    }

    loom::ScopedDataFolder folder;
    int identifierReads = 0;
};

TEST_F(DeviceInfoTest, IdIsTheSaltedSha1OfTheLowerCasedIdentifierComputedAndSavedOnce) {
    // The salt never changes: this digest is what every installation of this identifier keeps.
    EXPECT_EQ(Id(), "bb5fd73e0145a25ca3f899a745efa128254ba74e");
    EXPECT_EQ(CustomPlayerPrefs::GetString(DeviceInfo::DeviceIdKey), "bb5fd73e0145a25ca3f899a745efa128254ba74e");
    EXPECT_EQ(identifierReads, 1);

    // Later requests answer from memory, without the store.
    CustomPlayerPrefs::SetString(DeviceInfo::DeviceIdKey, "changed behind its back");
    EXPECT_EQ(Id(), "bb5fd73e0145a25ca3f899a745efa128254ba74e");
    // A null callback is accepted and causes no further read of the identifier.
    DeviceInfo::RequestDeviceId(nullptr);
    EXPECT_EQ(identifierReads, 1);

    // The same device in another case gives the same id.
    CustomPlayerPrefs::DeleteKey(DeviceInfo::DeviceIdKey);
    UseIdentifier("abc-DEF");
    EXPECT_EQ(Id(), "bb5fd73e0145a25ca3f899a745efa128254ba74e");
    EXPECT_EQ(DeviceInfo::RequestDeviceIdAsync(0).Result(), "bb5fd73e0145a25ca3f899a745efa128254ba74e");
}

TEST_F(DeviceInfoTest, ASavedIdSurvivesARestartWithoutReadingTheIdentifier) {
    const std::string first = Id();
    Restart();
    UseIdentifier("another device");
    // Counting restarts here, so a zero below shows that the saved id answered without the new
    // identifier being read.
    identifierReads = 0;
    EXPECT_EQ(Id(), first);
    EXPECT_EQ(identifierReads, 0);
}

TEST_F(DeviceInfoTest, AnEmptyIdentifierGetsARandomIdKeptForTheInstallation) {
    UseIdentifier("");
    const std::string id = Id();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{40}"))) << id;
    // Hashing the salt alone would give every device without an identifier the same id.
    EXPECT_NE(id, HashUtilities::Sha1Hash("", DeviceInfo::DeviceIdHashSalt));
    Restart();
    EXPECT_EQ(Id(), id);
    // Another installation without an identifier gets an id of its own.
    CustomPlayerPrefs::DeleteKey(DeviceInfo::DeviceIdKey);
    // Memory and store must both be cleared, as either of them would bring the old id back.
    DeviceInfo::ResetForTests();
    EXPECT_NE(Id(), id);
}

}  // namespace

#include "platform/utilities/EngineCancellationTokenSource.h"

namespace {

// Works through the base class reference to show that a token taken there sees a cancel made on
// the derived source. The second Cancel does not run the callback again.
TEST(EngineCancellationTokenSourceTest, IsAPlainSourceWhoseTokensSeeTheCancel) {
    Modules::General::Utilities::EngineCancellationTokenSource source;
    Modules::General::CancellationTokenSource& plain = source;
    const auto token = plain.Token();
    int called = 0;
    auto registration = token.Register([&] { ++called; });
    EXPECT_FALSE(token.IsCancellationRequested());
    source.Cancel();
    source.Cancel();
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_EQ(called, 1);
}

}  // namespace
