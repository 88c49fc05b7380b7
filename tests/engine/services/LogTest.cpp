/*
 * Checks what reaches LogCapture objects, which record lines while they exist, and what reaches
 * the log file. The build switch and the file are set through static calls, so each test undoes
 * its changes.
 */
#include "engine/os/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "engine/os/Paths.h"

namespace {

// Restores the switch on leaving the scope, even if an assertion ends the test early.
struct DebugSwitch {
    bool saved = loom::Log::IsDebugBuild();
    ~DebugSwitch() { loom::Log::SetDebugBuild(saved); }
};

TEST(Log, CaptureRecordsLevelsAndDebugLinesFollowTheBuildSwitch) {
    DebugSwitch restore;
    loom::LogCapture capture;
    loom::Log::SetDebugBuild(false);
    loom::Log::Debug("hidden detail");
    loom::Log::Info("info line");
    loom::Log::Warning("warn line");
    loom::Log::Error("error line");
    loom::Log::SetDebugBuild(true);
    loom::Log::Debug("shown detail");

    EXPECT_FALSE(capture.Contains("hidden detail"));
    EXPECT_EQ(capture.Count(loom::LogLevel::Debug, "shown detail"), 1u);
    EXPECT_EQ(capture.Count(loom::LogLevel::Info), 1u);
    EXPECT_EQ(capture.Count(loom::LogLevel::Warning, "warn"), 1u);
    EXPECT_EQ(capture.Count(loom::LogLevel::Error), 1u);
    // Five lines were logged, but the first debug line was dropped.
    EXPECT_EQ(capture.Lines().size(), 4u);
}

TEST(Log, NestedCapturesBothSeeLinesAndFileGetsWholeLines) {
    loom::ScopedDataFolder folder;
    const auto file = folder.Path() / "log.txt";
    ASSERT_TRUE(loom::Log::SetFile(file));
    loom::LogCapture outer;
    {
        loom::LogCapture inner;
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([t] {
                for (int i = 0; i < 50; ++i) loom::Log::Info("thread " + std::to_string(t) + " line");
            });
        }
        for (auto& th : threads) th.join();
        // Four threads log 50 lines each. The outer capture sees these 200 too, plus one after the
        // inner capture is gone.
        EXPECT_EQ(inner.Count(loom::LogLevel::Info), 200u);
    }
    loom::Log::Info("after inner");
    // Detaches the file before it is read back and before its folder goes out of scope.
    loom::Log::SetFile({});
    EXPECT_EQ(outer.Count(loom::LogLevel::Info), 201u);

    std::ifstream in(file);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        // Lines mixed together by concurrent writers would upset this tag check or the count
        // below.
        EXPECT_NE(line.find("[info] "), std::string::npos) << line;
    }
    EXPECT_EQ(lines, 201);
}

}  // namespace
