/*
 * Checks how the data and assets folders are chosen, and what the random generator promises. The
 * folder tests change environment variables and process-wide overrides, calling a reset before
 * each new source so that an earlier choice doesn't hide it. The random tests seed the shared
 * generator and check repeatability, range limits and GUID layout.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>

#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/os/Random.h"

namespace fs = std::filesystem;

namespace {

TEST(Paths, DataFolderFollowsXdgThenHomeAndOverrides) {
    loom::ScopedDataFolder scratch;  // restores whatever was in use afterwards
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // The values are copied because setenv and unsetenv may invalidate the pointers that getenv
    // returned.
    std::string savedXdg = oldXdg ? oldXdg : "";
    std::string savedHome = oldHome ? oldHome : "";

    // Forgets the scratch override, so that the next DataFolder call looks at the environment.
    loom::Paths::ResetDataFolder();
    setenv("XDG_DATA_HOME", (scratch.Path() / "xdg").c_str(), 1);
    EXPECT_EQ(loom::Paths::DataFolder(), scratch.Path() / "xdg" / "tavolin");
    EXPECT_TRUE(fs::is_directory(scratch.Path() / "xdg" / "tavolin"));
    // The folder is created on first use, with access for its owner alone (mode 0700).
    EXPECT_EQ(fs::status(scratch.Path() / "xdg" / "tavolin").permissions() & fs::perms::all, fs::perms::owner_all);

    loom::Paths::ResetDataFolder();
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", (scratch.Path() / "home").c_str(), 1);
    EXPECT_EQ(loom::Paths::DataFolder(), scratch.Path() / "home" / ".local" / "share" / "tavolin");

    // ApplyArguments takes the option and its value out of the list and leaves the rest in order,
    // so later argument handling sees just "--headless" and "10". The folder given this way wins
    // over HOME.
    std::vector<std::string> args{"tavolin", "--headless", "--data-dir", (scratch.Path() / "cli").string(), "10"};
    EXPECT_TRUE(loom::Paths::ApplyArguments(args));
    EXPECT_EQ(args, (std::vector<std::string>{"tavolin", "--headless", "10"}));
    EXPECT_EQ(loom::Paths::DataFolder(), scratch.Path() / "cli");

    std::ofstream(scratch.Path() / "cli" / "x.json") << "{}";
    EXPECT_TRUE(loom::Paths::DataFileExists("x.json"));
    EXPECT_FALSE(loom::Paths::DataFileExists("y.json"));

    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
}

TEST(Paths, ArgumentsWithoutValueAreRejected) {
    loom::LogCapture capture;
    // The loop takes each list by value because ApplyArguments modifies the list it is given. Both
    // spellings, with no value following and with nothing after the equals sign, must fail and log
    // one error.
    for (std::vector<std::string> args : {std::vector<std::string>{"tavolin", "--data-dir"},
                                          std::vector<std::string>{"tavolin", "--data-dir="}}) {
        EXPECT_FALSE(loom::Paths::ApplyArguments(args));
    }
    EXPECT_EQ(capture.Count(loom::LogLevel::Error, "--data-dir"), 2u);
}

TEST(Paths, AssetsFolderFromEnvironmentOrOverride) {
    // CTest points TAVOLIN_ASSETS at the source tree's assets folder.
    loom::Paths::ResetAssetsFolder();
    if (const char* env = std::getenv("TAVOLIN_ASSETS")) {
        EXPECT_EQ(loom::Paths::AssetsFolder(), fs::path(env));
    }
    loom::Paths::SetAssetsFolder("/tmp/some-assets");
    // The path is only put together here; the folder doesn't have to exist.
    EXPECT_EQ(loom::Paths::StreamingAssetsFolder(), fs::path("/tmp/some-assets/StreamingAssets"));
    loom::Paths::ResetAssetsFolder();
}

TEST(Random, SeededDrawsRepeatAndStayInRange) {
    // Mixes integer, float and unit draws so that one seed has to fix the whole sequence. Each int
    // and float converts to double exactly, so comparing the vectors compares the exact draws.
    auto draw = [] {
        std::vector<double> out;
        for (int i = 0; i < 100; ++i) {
            out.push_back(loom::Random::Range(0, 10));
            out.push_back(loom::Random::Range(-1.5f, 2.5f));
            out.push_back(loom::Random::Value());
        }
        return out;
    };
    loom::Random::Seed(42);
    auto a = draw();
    loom::Random::Seed(42);
    EXPECT_EQ(a, draw());

    // The upper limit is excluded for integers but allowed for floats. Range(-3, 4) can give -3 to
    // 3, and the set must end up with all seven values.
    std::set<int> ints;
    for (int i = 0; i < 2000; ++i) {
        int v = loom::Random::Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        ints.insert(v);
        float f = loom::Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
        float u = loom::Random::Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_EQ(ints.size(), 7u);
    // An empty or reversed integer range returns its lower argument instead of failing.
    EXPECT_EQ(loom::Random::Range(5, 5), 5);
    EXPECT_EQ(loom::Random::Range(5, 2), 5);
    EXPECT_EQ(loom::Random::Range(3.0f, 3.0f), 3.0f);
    // The width of this range, 4294967295, doesn't fit a signed 32-bit int, so the calculation
    // must not be done in one.
    EXPECT_NE(loom::Random::Range(INT32_MIN, INT32_MAX), INT32_MAX);
}

TEST(Random, GuidHasVersionFourLayout) {
    // The third group must start with 4, the version, and the fourth with 8, 9, a or b, the
    // variant bits.
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        std::string g = loom::Random::NewGuid();
        EXPECT_TRUE(std::regex_match(g, form)) << g;
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 20u);
}

}  // namespace
