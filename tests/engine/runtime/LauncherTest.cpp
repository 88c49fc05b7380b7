// The game's run from its command line: the data folder's lock, saving on SIGINT and SIGTERM, and
// the exit code when the player's data cannot be written.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/os/Files.h"
#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/prefs/Preferences.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/LaunchOptions.h"

namespace fs = std::filesystem;

namespace {

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override { loom::PreferenceStorage::Shared().Reload(); }
    // The storage is shared by the whole process and outlives the test, so a hook left in place
    // would make later saves fail.
    void TearDown() override {
        loom::PreferenceStorage::Shared().SetBeforeRenameHook({});
        loom::PreferenceStorage::Shared().Reload();
    }

    // Points the run at this test's own folder; the frame limit ends it if nothing else does.
    loom::LaunchOptions Headless(std::int64_t frames) {
        loom::LaunchOptions o;
        o.headless = true;
        o.frames = frames;
        o.dataDir = folder_.Path().string();
        return o;
    }

    loom::ScopedDataFolder folder_;
};

// The signal is raised inside frame 5, long before the limit of 100000, so a return with code 0
// shows that it ended the run in an orderly way.
TEST_F(LauncherTest, StopSignalsEndTheRunAndSaveTheChanges) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        loom::PreferenceStorage::Shared().Reload();
        std::int64_t framesAtSignal = -1;
        const int code = loom::Launcher::Run(Headless(100000), [&](loom::Engine& engine) {
            engine.AddFrameHook(loom::FramePhase::Update, [&engine, &framesAtSignal, signal] {
                if (engine.FrameCount() == 5) {
                    loom::Preferences::SetInt("changed", signal);  // not saved by anyone else
                    framesAtSignal = engine.FrameCount();
                    std::raise(signal);
                }
            });
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(framesAtSignal, 5);
        // Reloading drops the values in memory, so the number read next comes from the file.
        // Saving the signal's own number keeps the second pass from succeeding on what the first
        // one left.
        loom::PreferenceStorage::Shared().Reload();
        EXPECT_EQ(loom::Preferences::GetInt("changed"), signal);
    }
}

// The hook returns false just before the rename, which makes the save fail although the run itself
// goes well. The error must be logged once and reach the exit code.
TEST_F(LauncherTest, DataThatCannotBeWrittenEndsTheRunWithAnError) {
    loom::LogCapture capture;
    const int code = loom::Launcher::Run(Headless(3), [](loom::Engine&) {
        loom::Preferences::SetInt("coins", 5);
        loom::PreferenceStorage::Shared().SetBeforeRenameHook([] { return false; });
    });
    EXPECT_EQ(code, loom::LaunchOptions::kExitDataNotSaved);
    EXPECT_EQ(capture.Count(loom::LogLevel::Error, "could not be saved"), 1u);
}

TEST_F(LauncherTest, ASecondGameOnTheSameFolderSaysSoAndExits) {
    const fs::path lockFile = folder_.Path() / loom::Paths::kLockFileName;
    // Another process's lock: a lock on an open file of its own.
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    // With the lock still held here, the non-blocking flock below would fail. Run goes back to the
    // test's folder through its data folder option.
    loom::Paths::SetDataFolder(fs::temp_directory_path());  // drops this process's own lock
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    loom::LogCapture capture;
    bool ran = false;
    const int code = loom::Launcher::Run(Headless(3), [&ran](loom::Engine&) { ran = true; });
    EXPECT_EQ(code, loom::LaunchOptions::kExitFolderInUse);
    EXPECT_FALSE(ran);
    EXPECT_EQ(capture.Count(loom::LogLevel::Error, "Another game is running"), 1u);
    ::close(fd);
    // Closing the descriptor released the lock, so the same folder can be used again.
    EXPECT_EQ(loom::Launcher::Run(Headless(3)), 0);
}

}  // namespace
