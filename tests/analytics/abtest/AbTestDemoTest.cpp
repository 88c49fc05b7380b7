/*
 * Runs the demo controller from creation to its log output against a loopback server that never
 * answers in time, then tests the demo's event sink and the dump of test data to a JSON file on
 * their own. In the first test a manual clock replaces real time, so the limit expires only when
 * the test moves it, and the captured log is where the result is read. The dump test relies on the
 * small data structs and their MODULES_TYPE registrations, whose overlapping fields make the merge
 * rules visible.
 */
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "analytics/abtest/AbTestService.h"
#include "analytics/abtest/demo/AbTestDemo.h"
#include "core/system/Clock.h"
#include "engine/os/Log.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "tests/analytics/AnalyticsTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/MainThreadPump.h"

namespace abtest_demo_test {

namespace Abs = Modules::General::Abstraction;
using AbTest::AbTestService;
using AbTest::Demo::V2::DemoController;
using AbTest::Demo::V2::GameTestData;

const char* kDefaultLines =
    "MinLevelForInterstitialShowing = 4\n"
    "MatchesBetweenInterstitials = 3\n"
    "DelayBetweenInterstitials = 60\n"
    "MinLevelForBannerShowing = 2\n"
    "AllowsInterstitialAfterResult = False\n"
    "AllowsInterstitialAfterBackground = False\n"
    "AllowsInactivityInterstitial = False\n";

TEST(AbTestDemo, WithTheServerSilentTheDemoLogsTheDefaultsAfterTheTimeLimit) {
    loom::TestDriver driver;
    analytics_test::ScopedAnalyticsState state;
    loom::LogCapture log;
    Modules::General::ManualClock clock;
    Modules::General::IClock::SetDefault(&clock);
    loom::testing::LoopbackHttpServer server;
    server.Stall("/android/test.json");
    AbTestService::ResetInstanceForTesting();
    // The endpoint is static state of the controller, so it is set before the component below is
    // created and emptied again at the end of the test.
    DemoController::SetEndpointForTesting(server.BaseUrl());

    loom::SceneObject::Create("AbTestDemo")->AddComponent<DemoController>();
    // Waits until the request has arrived and a timer is pending. Moving the clock earlier would
    // spend time before the limit was scheduled, and 2999 + 1 ms would no longer mark its exact
    // edge.
    ASSERT_TRUE(loom::testing::PumpUntil([&] { return server.Count("/android/test.json") == 1 && clock.Pending() > 0; }));
    clock.AdvanceMilliseconds(2999);
    driver.RunFrames(2);
    EXPECT_EQ(log.Count(loom::LogLevel::Info, "MinLevelForInterstitialShowing"), 0u);
    clock.AdvanceMilliseconds(1);
    ASSERT_TRUE(loom::testing::PumpUntil([&] {
        driver.RunFrames(1);
        return log.Count(loom::LogLevel::Info, "MinLevelForInterstitialShowing") > 0;
    }));
    EXPECT_EQ(log.Count(loom::LogLevel::Info, kDefaultLines), 1u);

    server.ReleaseStalls();
    DemoController::SetEndpointForTesting("");
    AbTestService::ResetInstanceForTesting();
    // The default clock points to a local of this test, so it has to be taken back before the
    // function returns.
    Modules::General::IClock::SetDefault(nullptr);
    loom::MainThreadQueue::Shared().Clear();
}

TEST(AbTestDemo, TheEventSinkWritesOneLineAnEvent) {
    EXPECT_EQ(AbTest::Demo::AnalyticsService::EventLine("x", {{"a", "1"}, {"b", "2"}}), "log event 'x' (a = '1', b = '2')");
    EXPECT_EQ(AbTest::Demo::AnalyticsService::EventLine("x", {}), "log event 'x'");
    loom::LogCapture log;
    AbTest::Demo::AnalyticsService().SendEvent("level_start", {{"level", "3"}});
    EXPECT_EQ(log.Count(loom::LogLevel::Info, "log event 'level_start' (level = '3')"), 1u);
}

// Shares its field names with OtherListData but not the values, so each kind of merge shows: the
// lists have "b" in common, the maps hold different keys and the counts conflict.
struct ListData : public virtual Abs::IAbTestData {
    std::vector<std::string> Events{"a", "b"};
    std::map<std::string, int> Limits{{"x", 1}};
    int Count = 1;
    MODULES_FIELDS(ListData, Events, Limits, Count)
};
struct OtherListData : public virtual Abs::IAbTestData {
    std::vector<std::string> Events{"b", "c"};
    std::map<std::string, int> Limits{{"y", 2}};
    int Count = 7;
    MODULES_FIELDS(OtherListData, Events, Limits, Count)
};
struct NoFields : public virtual Abs::IAbTestData {};
MODULES_TYPE(ListData, "Tests.Dump.ListData", .Bases<Abs::IAbTestData>().Attribute(Abs::AbTestDataFieldsOf<ListData>()))
MODULES_TYPE(OtherListData, "Tests.Dump.OtherListData",
             .Bases<Abs::IAbTestData>().Attribute(Abs::AbTestDataFieldsOf<OtherListData>()))
MODULES_TYPE(NoFields, "Tests.Dump.NoFields", .Bases<Abs::IAbTestData>())

TEST(AbTestDump, MergesTheObjectsInOrderAndAppendsOneTextACall) {
    analytics_test::ScopedAnalyticsState state;
    const auto file = state.Folder() / "tests-data.json";
    // The order decides the result: the later Count 7 replaces 1, "b" appears once in the joined
    // list, and the maps are joined by key. The object without fields and the null pointer add
    // nothing and do not make the dump fail.
    const std::vector<std::shared_ptr<Abs::IAbTestData>> objects{std::make_shared<ListData>(), std::make_shared<NoFields>(),
                                                                 std::make_shared<OtherListData>(), nullptr};
    ASSERT_TRUE(AbTestService::DumpTestsData(file, objects));
    ASSERT_TRUE(AbTestService::DumpTestsData(file, {std::make_shared<GameTestData>()}));
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string first = R"({"Count":7,"Events":["a","b","c"],"Limits":{"x":1,"y":2}})";
    EXPECT_EQ(text.str().substr(0, first.size()), first);
    // The search starts behind the first text, so it finds only what the second call appended.
    EXPECT_NE(text.str().find(R"("MinLevelForInterstitialShowing":4)", first.size()), std::string::npos);

    loom::LogCapture log;
    // The folder "missing" is not created here, so the write fails: the call answers false and
    // logs one error.
    EXPECT_FALSE(AbTestService::DumpTestsData(state.Folder() / "missing" / "x.json", objects));
    EXPECT_EQ(log.Count(loom::LogLevel::Error, "could not be written"), 1u);
}

}  // namespace abtest_demo_test
