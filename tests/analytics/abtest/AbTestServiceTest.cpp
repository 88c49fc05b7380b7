/*
 * Exercises the A/B test service from request to stored state: a loopback server serves a
 * manifest, a group is drawn or kept, its values fill the data objects, and the outcome is sent as
 * an event and saved. The fixture gives each test a manual clock, an empty main-thread queue and a
 * data state without A/B keys. Starts within one test share that state, which is how later starts
 * are examined. A start finishes asynchronously, so tests pump the main thread until the
 * completion counter moves. Draws are scripted where the group depends on them.
 */
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/abtest/AbTestService.h"
#include "analytics/abtest/AbTestServiceSettings.h"
#include "core/contracts/abtest/AbTestDataFields.h"
#include "core/state/DataStateService.h"
#include "core/system/Clock.h"
#include "core/system/Exceptions.h"
#include "engine/os/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/runtime/MainThreadQueue.h"
#include "tests/analytics/AnalyticsTestSupport.h"
#include "tests/analytics/abtest/ScriptedDraws.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/MainThreadPump.h"

namespace abtest_test {

namespace Abs = Modules::General::Abstraction;
using AbTest::AbTestService;
using AbTest::ApiClient::V2::AbTestDataModel;
using AbTest::ApiClient::V2::AbTestServiceSettings;
using Modules::General::DataStateService;
using Reply = loom::testing::LoopbackHttpServer::Reply;
using nlohmann::json;

// Two test-data classes: one plain, one that the advertising side would ask for by its interface.
struct GameTestData : public virtual Abs::IAbTestData {
    // These initial values remain when the manifest gives nothing for a member, which lets a test
    // tell a default from a served value.
    int Count = 1;
    std::string Name = "default";
    std::vector<int> Levels{1, 2};
    MODULES_FIELDS(GameTestData, Count, Name, Levels)
};
struct AdTestData : public virtual Abs::IAdvertisingAbTestData {
    // Count also exists in GameTestData, with another default, so a test can see whether one
    // served value reaches both objects.
    int Count = 10;
    bool Enabled = false;
    MODULES_FIELDS(AdTestData, Count, Enabled)
};
// Known to the type system but put into no start's data list, so a lookup for it has to fail.
struct NeverRegistered : public virtual Abs::IAbTestData {};

MODULES_TYPE(GameTestData, "Tests.GameTestData", .Bases<Abs::IAbTestData>().Attribute(Abs::AbTestDataFieldsOf<GameTestData>()))
MODULES_TYPE(AdTestData, "Tests.AdTestData",
             .Bases<Abs::IAdvertisingAbTestData>().Attribute(Abs::AbTestDataFieldsOf<AdTestData>()))
MODULES_TYPE(NeverRegistered, "Tests.NeverRegistered", .Bases<Abs::IAbTestData>())

class RecordingLogger : public Abs::IEventLogger {
public:
    std::vector<std::string> events;
    // Flattens an event to one string: the name alone without parameters, otherwise the name, a
    // space and the parameters as text. Whole sequences of events can then be compared as vectors
    // of strings.
    void SendEvent(const std::string& name, const Abs::EventParameters& parameters) override {
        std::string line = name;
        if (!parameters.empty()) line.append(" ").append(analytics_test::Text(parameters));
        events.push_back(std::move(line));
    }
};

using analytics_test::ScriptedDraws;

// The settings' client, with the test's logger instead of the analytics hub.
class TestSettings : public AbTestServiceSettings {
public:
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    // Reads the endpoint and the project name at the time of the call, so both have to be set
    // before the client is created.
    std::shared_ptr<AbTest::IApiClient> CreateApiClient() override {
        return std::make_shared<AbTest::ApiClient::V2::WebApiClient>(logger, Endpoint(), ProjectName());
    }
};

// Has to agree with the project name that Begin() sets, or the prepared replies would sit under a
// path that is not asked for.
const char* kPath = "/android/tavolin.json";

// Builds the two parts of a manifest. The percent says how many players take part in the test at
// all, while each group in groups carries its own share and values. The config members apply
// outside the groups; by default they set Count to 5.
json Manifest(const std::string& configVersion, json groups, int percent = 100, json config = {{"Count", 5}}) {
    return {{"config", {{"Version", configVersion}, {"Data", config}}}, {"ab_test", {{"percent", percent}, {"data", groups}}}};
}

class AbTestServiceTest : public ::testing::Test {
protected:
    // Completions come through the main-thread queue, so the test's thread is recorded as the main
    // one and leftovers of an earlier test are dropped before a service starts.
    void SetUp() override {
        loom::MainThreadQueue::RecordMainThread();
        loom::MainThreadQueue::Shared().Clear();
        Modules::General::IClock::SetDefault(&clock);
        // The process keeps one data state in its global container: start each test without A/B keys.
        for (const char* key : {"ab_service_data_storage", "ab_test_manifest_storage", "test_url_toggle_state"})
            DataStateService::Instance()->Remove(key);
    }
    // Runs while the members still exist: held requests are let go before the server is destroyed,
    // and the default clock stops pointing to a member that is about to go.
    void TearDown() override {
        server.ReleaseStalls();
        Modules::General::IClock::SetDefault(nullptr);
        loom::MainThreadQueue::Shared().Clear();
    }

    // Holds one start with all the objects it touches. They are shared pointers, so a copied Start
    // refers to the same service, data and counter.
    struct Start {
        std::shared_ptr<AbTestService> service = std::make_shared<AbTestService>();
        std::shared_ptr<TestSettings> settings = std::make_shared<TestSettings>();
        std::shared_ptr<GameTestData> game = std::make_shared<GameTestData>();
        std::shared_ptr<AdTestData> ad = std::make_shared<AdTestData>();
        std::shared_ptr<int> completions = std::make_shared<int>(0);
    };

    // Starts the service and returns without waiting for it. The settings are filled before
    // Initialize() is called. The timeout is in seconds: 3 is the 3000 ms that the time limit test
    // steps through, and 0 means no limit.
    Start Begin(std::int32_t timeout = 3) {
        Start start;
        start.settings->SetEndpoint(server.BaseUrl());
        start.settings->SetProjectName("tavolin");
        start.settings->SetManifestRequestingTimeout(timeout);
        start.settings->SetTestData({start.game, start.ad});
        // The callback gets its own copy of the pointer because it can run after Begin() has
        // returned, when a reference to the local Start could dangle.
        auto completions = start.completions;
        start.service->Initialize(start.settings, [completions] { ++*completions; });
        return start;
    }
    Start Run(std::int32_t timeout = 3) {
        Start start = Begin(timeout);
        // Nothing here moves the manual clock, so a start that depends on a timer cannot finish
        // through Run(). The check is an EXPECT because a fatal assertion needs a function that
        // returns void.
        EXPECT_TRUE(loom::testing::PumpUntil([&] { return *start.completions > 0; }));
        return start;
    }
    // Gives a null JSON value when the key is missing or empty. Text that is present but is not
    // JSON makes the parse throw, which fails the test.
    static json Stored(const char* key) {
        const std::string text = DataStateService::Instance()->Get<std::string>(key, "");
        return text.empty() ? json() : json::parse(text);
    }

    analytics_test::ScopedAnalyticsState state;
    loom::LogCapture log;
    Modules::General::ManualClock clock;
    // Declared last and so destroyed first, while the clock, the log and the analytics state still
    // exist.
    loom::testing::LoopbackHttpServer server;
};

// The first draw, a, decides on taking part: it has to be below the percent, so 40 against 40
// stays out. The second, b, is compared with the running sums of the shares. For 30 and 70 these
// are 30 and 100: 29 is below 30 and gives A, while 30 is not below 30 but is below 100 and gives
// B.
TEST(AbTestDrawTest, FirstRunningSumAboveTheSecondDrawWins) {
    struct Case {
        const char* what;
        int percent;
        json groups;
        int a, b;
        std::string expected;
    };
    const json ab = {{"A", {{"distributionPercent", 30}}}, {"B", {{"distributionPercent", 70}}}};
    // Together the shares come to 4294967294, more than a signed 32-bit number holds. The draw of
    // 99 is already below the first running sum, so A is expected.
    const json huge = {{"A", {{"distributionPercent", 2147483647}}}, {"B", {{"distributionPercent", 2147483647}}}};
    // An empty expected name means that no group was drawn. With shares of 30 and 30 a draw of 75
    // lies above the last sum, 60, and so belongs to nobody. A group without a share is passed
    // over even by a draw of 0, and an entry that is not an object is passed over without an
    // error.
    const Case cases[] = {
        {"b below A's share", 100, ab, 0, 29, "A"},
        {"b at A's share", 100, ab, 0, 30, "B"},
        {"shares sum to 60", 100, {{"A", {{"distributionPercent", 30}}}, {"B", {{"distributionPercent", 30}}}}, 0, 75, ""},
        {"sorted ascending", 100, {{"B", {{"distributionPercent", 70}}}, {"A", {{"distributionPercent", 30}}}}, 0, 10, "A"},
        {"no share is never drawn", 100, {{"A", {{"x", 1}}}, {"B", {{"distributionPercent", 100}}}}, 0, 0, "B"},
        {"not taking part", 40, ab, 40, 0, ""},
        {"sums past 32 bits", 100, huge, 0, 99, "A"},
        {"a group that is not an object", 100, {{"A", 5}}, 0, 0, ""},
    };
    for (const Case& c : cases) {
        ScriptedDraws draws({c.a, c.b});
        AbTestDataModel model;
        model.SetPercent(c.percent);
        model.SetData(c.groups);
        EXPECT_EQ(model.GetRandomTestData().first, c.expected) << c.what;
    }
}

TEST(AbTestUtilsTest, ProjectNamesAreCleaned) {
    // The space and the exclamation mark each become an underscore, while letters keep their case
    // and digits, hyphens and underscores stay as they are.
    EXPECT_EQ(AbTest::AbTestServiceUtils::FormatProjectName("my game!"), "my_game_");
    EXPECT_EQ(AbTest::AbTestServiceUtils::FormatProjectName("Ta-vo_lin9"), "Ta-vo_lin9");
    EXPECT_TRUE(AbTest::AbTestServiceUtils::IsValidProjectName("tavolin"));
    EXPECT_FALSE(AbTest::AbTestServiceUtils::IsValidProjectName("my game"));
}

TEST_F(AbTestServiceTest, FirstStartDrawsFillsStoresAndSendsOneTagEachStart) {
    // With 100 percent the draw of 0 takes part. The draw of 50 is past A's 30 and below 30 + 70,
    // so B is chosen.
    ScriptedDraws draws({0, 50});
    // B writes its members in lower case and they still reach Name and Levels, so the case of a
    // name does not matter. A served list replaces the default one: Levels becomes 9 alone, not 1,
    // 2, 9.
    server.EchoETag(kPath, "v1", Manifest("7", {{"A", {{"distributionPercent", 30}, {"Name", "a"}}},
                                               {"B", {{"distributionPercent", 70}, {"name", "b"}, {"levels", {9}}}}})
                                         .dump());
    Start first = Run();
    EXPECT_EQ(*first.completions, 1);
    EXPECT_EQ(first.service->CurrentGroupName(), "B");
    // B has no Count, so the value comes from the configuration part.
    EXPECT_EQ(first.game->Count, 5);
    EXPECT_EQ(first.game->Name, "b");
    EXPECT_EQ(first.game->Levels, std::vector<int>{9});
    EXPECT_EQ(first.ad->Count, 5);  // one configuration member fills every object having it
    EXPECT_EQ(first.settings->logger->events,
              std::vector<std::string>{"ab_test_join af_param_test=,af_param_group=B,af_param_hc=0,af_error_description="});
    const json record = Stored("ab_service_data_storage");
    EXPECT_EQ(record["ManifestVersion"], "2.0");
    EXPECT_EQ(record["ManifestData"]["AbTestGroupName"], "B");
    EXPECT_EQ(record["ManifestData"]["ETag"], "v1");
    EXPECT_EQ(Stored("ab_test_manifest_storage")["config"]["Version"], "7");

    // A new service on the same stored state: the group comes from the record, so no second join
    // is sent, and the fresh data objects are filled again.
    Start second = Run();
    EXPECT_TRUE(second.settings->logger->events.empty());
    EXPECT_EQ(second.service->CurrentGroupName(), "B");
    EXPECT_EQ(second.game->Name, "b");
    ASSERT_NE(second.service->RemoteManifestModel(), nullptr);
    EXPECT_EQ(second.service->RemoteManifestModel()->RemoteConfig()->Version(), "7");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // Without a stored tag the header still goes out, holding an empty quoted string. The second
    // start sends the tag that the first one saved.
    EXPECT_EQ(requests[0].Header("If-None-Match"), "\"\"");
    EXPECT_EQ(requests[1].Header("If-None-Match"), "\"v1\"");
}

TEST_F(AbTestServiceTest, LaterStartsKeepTheGroupFollowConfigurationAndLeaveAVanishedGroupForGood) {
    const json groups = {{"A", {{"distributionPercent", 100}, {"Name", "a"}}}};
    struct Step {
        json body;
        std::vector<std::string> events;
        std::string group;
        std::string name;
    };
    const std::string join = "ab_test_join af_param_test=,af_param_group=A,af_param_hc=0,af_error_description=";
    // The steps build on each other's stored state. Step two edits A's Name, but the player keeps
    // the "a" received on joining; only the configuration change is reported. In step three A is
    // gone, so the exit is sent first and then config_change, although the version is still 2.
    // Step four offers A again and changes nothing.
    const Step steps[] = {
        {Manifest("1", groups), {join}, "A", "a"},
        {Manifest("2", {{"A", {{"distributionPercent", 100}, {"Name", "changed"}}}}), {"config_change version=2_default"}, "A", "a"},
        {Manifest("2", {{"C", {{"distributionPercent", 100}}}}), {"ab_test_exit", "config_change version=2_default"}, "hardcoded", "default"},
        {Manifest("2", groups), {}, "hardcoded", "default"},
    };
    for (const Step& step : steps) {
        // Draws of 0 and 0 would lead into A whenever a draw took place, so staying in "hardcoded"
        // in the last step shows that none did.
        ScriptedDraws draws({0, 0});
        server.Respond(kPath, 200, step.body.dump());
        Start start = Run();
        EXPECT_EQ(start.settings->logger->events, step.events) << step.body.dump();
        EXPECT_EQ(start.service->CurrentGroupName(), step.group);
        EXPECT_EQ(start.game->Name, step.name);
    }
}

TEST_F(AbTestServiceTest, NoShareOrNoTestPartJoinsTheConfiguration) {
    // With a percent of 0 no draw can be low enough to take part. The join event then names the
    // configuration, 4_default, while the service's own group name stays "hardcoded"; af_param_hc
    // is 0 because a served manifest was used.
    ScriptedDraws draws({99, 0});
    server.Respond(kPath, 200, Manifest("4", {{"A", {{"distributionPercent", 100}}}}, 0).dump());
    Start start = Run();
    EXPECT_EQ(start.settings->logger->events,
              std::vector<std::string>{"ab_test_join af_param_test=,af_param_group=4_default,af_param_hc=0,af_error_description="});
    EXPECT_EQ(start.service->CurrentGroupName(), "hardcoded");
}

TEST_F(AbTestServiceTest, UnreadableRepliesCountAsCorruptedAndKeepTheLastGoodServerForm) {
    std::string deep = "{\"config\":";
    // Nests 100 arrays inside each other. The brackets balance, so the text is well-formed JSON,
    // yet it has to be treated as corrupted like the other bodies.
    deep.append(100, '[').append(100, ']').append("}");
    const std::string corrupted =
        "ab_test_join af_param_test=,af_param_group=hardcoded,af_param_hc=1,af_error_description=Failed to parse AB Test manifest.";
    // Covers text that is not JSON, a root that is not an object, and a wrong type inside each of
    // the two parts. The null entry stands for the nested text, which is built at run time.
    const char* bodies[] = {"not json", "[1,2]", R"({"ab_test": {"percent": "all"}})", R"({"config": {"Data": 5}})",
                            nullptr};
    for (const char* body : bodies) {
        // The record is removed for each body because a player who already has one does not join
        // again, and the join event is what carries the error.
        DataStateService::Instance()->Remove("ab_service_data_storage");
        // The member "good" is a marker: if a corrupted reply overwrote the stored server form,
        // the marker would be gone.
        DataStateService::Instance()->Set<std::string>("ab_test_manifest_storage", R"({"config":null,"ab_test":null,"good":1})");
        server.Respond(kPath, 200, body ? std::string(body) : deep);
        Start start = Run();
        EXPECT_EQ(start.settings->logger->events, std::vector<std::string>{corrupted}) << (body ? body : "deep");
        EXPECT_EQ(Stored("ab_test_manifest_storage")["good"], 1);
        EXPECT_EQ(start.game->Count, 1);
        // A corrupted manifest does not stop the start: the objects keep their defaults and the
        // service still becomes ready.
        EXPECT_TRUE(start.service->IsReady());
    }
}

TEST_F(AbTestServiceTest, OldOrUnreadableStoredRecordsGiveANewDrawOrTheDefault) {
    struct Case {
        json record;
        std::vector<std::string> events;
        std::string group;
    };
    const std::string join = "ab_test_join af_param_test=,af_param_group=A,af_param_hc=0,af_error_description=";
    // A record of version 1.0 is ignored as a whole, so its group Z is dropped and the player is
    // drawn into A. A 2.0 record whose group name is a number still counts as a record: there is
    // no draw and no join, only the default group and a configuration change.
    const Case cases[] = {
        {{{"ManifestVersion", "1.0"}, {"ManifestData", {{"AbTestGroupName", "Z"}}}}, {join}, "A"},
        {{{"ManifestVersion", "2.0"}, {"ManifestData", {{"AbTestGroupName", 5}}}}, {"config_change version=1_default"}, "hardcoded"},
    };
    for (const Case& c : cases) {
        ScriptedDraws draws({0, 0});
        DataStateService::Instance()->Set<std::string>("ab_service_data_storage", c.record.dump());
        server.Respond(kPath, 200, Manifest("1", {{"A", {{"distributionPercent", 100}}}}).dump());
        Start start = Run();
        EXPECT_EQ(start.settings->logger->events, c.events) << c.record.dump();
        EXPECT_EQ(start.service->CurrentGroupName(), c.group);
    }
    // Text that cannot be parsed is treated like a missing record, so a draw takes place and gives
    // A.
    DataStateService::Instance()->Set<std::string>("ab_service_data_storage", "{broken");
    server.Respond(kPath, 200, Manifest("1", {{"A", {{"distributionPercent", 100}}}}).dump());
    ScriptedDraws draws({0, 0});
    EXPECT_EQ(Run().service->CurrentGroupName(), "A");
}

TEST_F(AbTestServiceTest, TheTimeLimitCoversTheWholeRequest) {
    server.Stall(kPath);
    Start stalled = Begin();
    ASSERT_TRUE(loom::testing::PumpUntil([&] { return server.Count(kPath) == 1 && clock.Pending() > 0; }));
    clock.AdvanceMilliseconds(2999);
    // A single drain instead of a wait: a completion already queued at 2999 ms would be delivered
    // here and make the next check fail.
    loom::MainThreadQueue::Shared().Drain();
    EXPECT_EQ(*stalled.completions, 0);
    clock.AdvanceMilliseconds(1);
    ASSERT_TRUE(loom::testing::PumpUntil([&] { return *stalled.completions == 1; }));
    EXPECT_EQ(stalled.settings->logger->events,
              std::vector<std::string>{"ab_test_join af_param_test=,af_param_group=hardcoded,af_param_hc=1,"
                                       "af_error_description=Failed to receive remote manifest due to timeout."});
    EXPECT_EQ(log.Count(loom::LogLevel::Warning, "Failed to request AB Test manifest due to timeout. Return default manifest."), 1u);
    server.ReleaseStalls();

    // 500 then 200: the repeat a second later succeeds within the limit.
    DataStateService::Instance()->Remove("ab_service_data_storage");
    ScriptedDraws draws({0, 0});
    server.RespondSequence(kPath, {Reply{500, "no"}, Reply{200, Manifest("1", {{"A", {{"distributionPercent", 100}}}}).dump()}});
    Start repeated = Begin();
    // The count goes on from the stalled request, so 2 means that the 500 has been answered or is
    // about to be. More than one pending timer means that the repeat is scheduled next to the time
    // limit; moving the clock before that would not trigger it.
    ASSERT_TRUE(loom::testing::PumpUntil([&] { return server.Count(kPath) == 2 && clock.Pending() > 1; }));
    clock.AdvanceMilliseconds(1000);
    ASSERT_TRUE(loom::testing::PumpUntil([&] { return *repeated.completions == 1; }));
    EXPECT_EQ(repeated.service->CurrentGroupName(), "A");

    // No limit: a stalled server holds the start until it answers.
    server.Stall(kPath);
    Start unlimited = Begin(0);
    // The fourth request on this path, after the stalled one, the 500 and its repeat.
    ASSERT_TRUE(loom::testing::PumpUntil([&] { return server.Count(kPath) == 4; }));
    clock.AdvanceMilliseconds(60000);
    loom::MainThreadQueue::Shared().Drain();
    EXPECT_EQ(*unlimited.completions, 0);
    server.ReleaseStalls();
    ASSERT_TRUE(loom::testing::PumpUntil([&] { return *unlimited.completions == 1; }));
}

TEST_F(AbTestServiceTest, GetTestDataAnswersTheFirstFittingClassOnlyWhenReady) {
    server.Respond(kPath, 200, Manifest("1", json::object()).dump());
    Start start = Begin();
    // The main thread has not been pumped since Begin(), so the service is caught before it is
    // ready.
    try {
        start.service->GetTestData<GameTestData>();
        ADD_FAILURE() << "answered before ready";
    } catch (const Modules::General::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "The service is not ready.");
    }
    ASSERT_TRUE(loom::testing::PumpUntil([&] { return *start.completions > 0; }));
    EXPECT_EQ(start.service->GetTestData<GameTestData>(), start.game);
    // Asking by interface finds the object whose class derives from it. Virtual inheritance can
    // place the interface part at another address than the whole object, so both sides are
    // compared as interface pointers.
    EXPECT_EQ(start.service->GetTestData<Abs::IAdvertisingAbTestData>().get(),
              static_cast<Abs::IAdvertisingAbTestData*>(start.ad.get()));
    try {
        start.service->GetTestData<NeverRegistered>();
        ADD_FAILURE() << "answered an unregistered class";
    } catch (const Modules::General::KeyNotFoundException& error) {
        EXPECT_STREQ(error.what(), "Test data of type 'Tests.NeverRegistered' does not exist in the collection.");
    }
    // A second start of the same service fails but still completes.
    auto again = std::make_shared<int>(0);
    start.service->Initialize(start.settings, [again] { ++*again; });
    ASSERT_TRUE(loom::testing::PumpUntil([&] { return *again == 1; }));
    EXPECT_EQ(log.Count(loom::LogLevel::Error, "Service is already running or starting."), 1u);
}

TEST_F(AbTestServiceTest, UnsetOrPlainRemoteEndpointsAreNotAsked) {
    const char* endpoints[] = {"", "http://example.invalid"};
    for (const char* endpoint : endpoints) {
        DataStateService::Instance()->Remove("ab_service_data_storage");
        // Filled by hand because Begin() would put in the loopback server's address. The record
        // was removed above so that each endpoint leads to its own join event.
        Start start;
        start.settings->SetEndpoint(endpoint);
        start.settings->SetTestData({start.game});
        auto done = start.completions;
        start.service->Initialize(start.settings, [done] { ++*done; });
        ASSERT_TRUE(loom::testing::PumpUntil([&] { return *done == 1; })) << endpoint;
        ASSERT_EQ(start.settings->logger->events.size(), 1u);
        EXPECT_NE(start.settings->logger->events[0].find("af_param_hc=1"), std::string::npos);
        EXPECT_EQ(start.service->CurrentGroupName(), "hardcoded");
    }
    EXPECT_NE(log.Count(loom::LogLevel::Info, "[ABTest] No A/B manifest endpoint is set; the default manifest is used."), 0u);
    EXPECT_EQ(server.Requests().size(), 0u);
}

TEST_F(AbTestServiceTest, TagsWithControlCharactersAreNeitherStoredNorSent) {
    EXPECT_TRUE(AbTest::ApiClient::V2::ApiClient::IsUsableETag(std::string("abc")));
    EXPECT_FALSE(AbTest::ApiClient::V2::ApiClient::IsUsableETag(std::string("a\rb")));
    EXPECT_FALSE(AbTest::ApiClient::V2::ApiClient::IsUsableETag(std::string("a\x01")));
    // A tag read from storage is checked too, not just a received one. The line feed in it would
    // break the request header, so the request goes out with the empty tag.
    json record = {{"ManifestVersion", "2.0"}, {"ManifestData", {{"AbTestGroupName", "hardcoded"}, {"ETag", "x\ny"}}}};
    DataStateService::Instance()->Set<std::string>("ab_service_data_storage", record.dump());
    server.Respond(kPath, 200, Manifest("1", json::object()).dump());
    Run();
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].Header("If-None-Match"), "\"\"");
}

TEST_F(AbTestServiceTest, ResetRemovesOnlyTheAbKeys) {
    server.Respond(kPath, 200, Manifest("1", json::object()).dump());
    Start start = Run();
    // An unrelated key in the same data state, which a reset that cleared everything would lose.
    DataStateService::Instance()->Set<std::string>("player.progress", "kept");
    start.service->ResetAbTestData();
    EXPECT_EQ(DataStateService::Instance()->Get<std::string>("ab_service_data_storage", ""), "");
    EXPECT_EQ(DataStateService::Instance()->Get<std::string>("ab_test_manifest_storage", ""), "");
    EXPECT_EQ(DataStateService::Instance()->Get<std::string>("player.progress", ""), "kept");
}

}  // namespace abtest_test
