#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/os/Notifications.h"
#include "engine/os/Paths.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/SecurePreferences.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/support/TestPictures.h"

namespace fs = std::filesystem;

namespace {

class TestFolders : public ScreensFixture {};

// What the screen tests save (plain and enciphered preferences, the notification record, pictures)
// lands in the fixture's own temporary folder, never in $XDG_DATA_HOME or the source tree.
TEST_F(TestFolders, SavedStateStaysInTheFixturesOwnFolder) {
    const fs::path own = data_.Path();
    ASSERT_EQ(loom::Paths::DataFolder(), own);
    EXPECT_EQ(own.parent_path(), fs::temp_directory_path());

    loom::Preferences::SetInt("TestFolders", 1);
    loom::SecurePreferences::SetInt("TestFoldersSecure", 2);
    EXPECT_TRUE(loom::Preferences::Save());
    loom::Notifications::CancelAll();
    EXPECT_EQ(testsupport::PicturePath("x.png").parent_path().parent_path(), own);

    EXPECT_TRUE(fs::exists(own / "preferences.dat"));
    EXPECT_TRUE(fs::exists(own / "preferences.key"));
    const char* xdg = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(xdg, nullptr);
    EXPECT_FALSE(fs::exists(fs::path(xdg) / "tavolin" / "preferences.dat"));
}

}  // namespace
