/*
 * Drives the Firebase and Adjust back-ends over local SDKs that write JSON lines to files in the
 * test's folder, then reads those lines back and compares them. Two time sources move separately:
 * the manual clock decides when an SDK has an id ready, and the scheduler's frames release delayed
 * work. Events are written by worker tasks, so reading waits for those first. The managers hold
 * static state, which the fixture resets around each test, and a back-end starts only if consent
 * was set before Initialize. The revenue tracker and the sink are also tested directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/adjust/AdjustAnalyticsServiceImplementor.h"
#include "analytics/adjust/LocalAdjustSdk.h"
#include "analytics/adjust/QbAdjustManager.h"
#include "analytics/firebase/FirebaseAnalyticsServiceImplementor.h"
#include "analytics/firebase/FirebaseManager.h"
#include "analytics/firebase/LocalFirebaseSdk.h"
#include "analytics/revenue/AdRevenueTracker.h"
#include "analytics/sinks/JsonlSink.h"
#include "analytics/sinks/WorkerTasks.h"
#include "core/helpers/CustomDebug.h"
#include "core/runtime/Scheduler.h"
#include "core/state/CustomPlayerPrefs.h"
#include "core/system/Clock.h"
#include "engine/os/Log.h"
#include "engine/prefs/Preferences.h"
#include "platform/utilities/DeviceInfo.h"
#include "tests/analytics/AnalyticsTestSupport.h"

namespace {

namespace Abs = Modules::General::Abstraction;
using Modules::Adjust::AdjustAnalyticsServiceImplementor;
using Modules::Adjust::LocalAdjustSdk;
using Modules::Adjust::QbAdjustManager;
using Modules::Adjust::QbAdjustSettings;
using Modules::Analytics::AdRevenueAbTestData;
using Modules::Analytics::AdRevenueTracker;
using Modules::Analytics::CountryGroup;
using Modules::Analytics::WorkerTasks;
using Modules::Firebase::FirebaseAnalyticsImplementation;
using Modules::Firebase::FirebaseAnalyticsServiceImplementor;
using Modules::Firebase::FirebaseManager;
using Modules::Firebase::FirebaseParameter;
using Modules::Firebase::LocalFirebaseSdk;
using Modules::Firebase::QbFirebaseSettings;
using Modules::General::CustomPlayerPrefs;
using Modules::General::InitializationStatus;
using Modules::General::ManualClock;
using Json = nlohmann::json;
using ::testing::ElementsAre;

// Waits for the worker tasks first, because a line still queued there would be missed. A file that
// does not exist gives an empty list, and a line that is not valid JSON makes parse throw and
// fails the test.
std::vector<Json> Lines(const std::filesystem::path& file) {
    WorkerTasks::WaitIdle();
    std::vector<Json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    return lines;
}

// Joins op and name, as in "set_user_property kc_uid"; an empty name leaves the op alone. Both
// keys must be present, since indexing a const Json does not add a missing one.
std::vector<std::string> Ops(const std::vector<Json>& lines) {
    std::vector<std::string> ops;
    for (const auto& line : lines) {
        std::string op = line["op"].get<std::string>();
        const std::string name = line["name"].get<std::string>();
        if (!name.empty()) op.append(" ").append(name);
        ops.push_back(std::move(op));
    }
    return ops;
}

// Both back-ends over their local SDKs on a manual clock, in a data folder of the test's own; the
// scheduler moves only when the test says.
class BackEndsTest : public ::testing::Test {
protected:
    // The static managers are reset before the new SDKs go in, so nothing carries over from an
    // earlier test. Both SDKs run on the fixture's clock, with a delay of 500 ms on the ids they
    // hand out.
    BackEndsTest() {
        FirebaseManager::ResetForTesting();
        QbAdjustManager::ResetForTesting();
        firebaseSdk = std::make_shared<LocalFirebaseSdk>(std::chrono::milliseconds(500), &clock);
        adjustSdk = std::make_shared<LocalAdjustSdk>(std::chrono::milliseconds(500), &clock);
        FirebaseManager::SetSdk(firebaseSdk);
        FirebaseManager::SetClock(&clock);
        QbAdjustManager::SetSdk(adjustSdk);
        Modules::General::Scheduler::SetInstance(scheduler);
        Modules::General::HelperClasses::DeviceInfo::SetDeviceIdentifierSourceForTests([] { return "machine-2"; });
    }
    // The wait comes first because running tasks may still use the SDKs and the clock, which are
    // destroyed right after this body.
    ~BackEndsTest() override {
        WorkerTasks::WaitIdle();
        Modules::General::Scheduler::SetInstance(nullptr);
        FirebaseManager::ResetForTesting();
        QbAdjustManager::ResetForTesting();
        Modules::General::HelperClasses::DeviceInfo::ResetForTests();
    }
    void Frames(int count, float seconds = 0.02f) {
        for (int i = 0; i < count; ++i) scheduler->Update(seconds, seconds);
    }
    std::vector<Json> FirebaseLines() { return Lines(state.Folder() / LocalFirebaseSdk::SinkPath); }
    std::vector<Json> AdjustLines() { return Lines(state.Folder() / LocalAdjustSdk::SinkPath); }
    // A started Firebase back-end (consent as given); its report is recorded.
    std::shared_ptr<FirebaseAnalyticsServiceImplementor> StartFirebase(bool consent) {
        // The handler, the identity and the consent are set before Initialize, so the report
        // cannot be missed and the start already finds them. The frames afterwards carry the start
        // through to its end.
        auto firebase = std::make_shared<FirebaseAnalyticsServiceImplementor>(QbFirebaseSettings{});
        firebase->OnServiceInitialized().Add(Modules::General::IInitializable::ServiceInitializedEvent::Handler(
            [this](Modules::General::IInitializable*, InitializationStatus status) { reports.push_back(status); }));
        firebase->SetInstallData({"uid-1", "12/18/2026 01:17:27"});
        firebase->SetDeviceId("device-1");
        firebase->SetUserConsent(consent);
        firebase->Initialize();
        Frames(6);
        return firebase;
    }

    analytics_test::ScopedAnalyticsState state;
    loom::LogCapture log;
    ManualClock clock;
    std::shared_ptr<Modules::General::Scheduler> scheduler = std::make_shared<Modules::General::Scheduler>(false);
    std::shared_ptr<LocalFirebaseSdk> firebaseSdk;
    std::shared_ptr<LocalAdjustSdk> adjustSdk;
    std::vector<InitializationStatus> reports;
};

// An integer widens to 64 bits, a float becomes a double (0.25 is exact in both), null and true
// turn into the texts "null" and "True", and an array becomes compact JSON. The text of 5000
// letters with a non-ASCII ending must arrive whole.
TEST_F(BackEndsTest, FirebaseParametersBecomeIntegersFloatsOrTexts) {
    const auto converted = FirebaseAnalyticsImplementation::ToSdkParameters(
        {{"a", "x"}, {"b", 3}, {"c", 0.25f}, {"d", nullptr}, {"e", true}, {"f", Json::array({1, 2})},
         {"g", std::string(5000, 'w') + "ğü"}});
    EXPECT_THAT(converted, ElementsAre(FirebaseParameter{"a", std::string("x")}, FirebaseParameter{"b", std::int64_t{3}},
                                       FirebaseParameter{"c", 0.25}, FirebaseParameter{"d", std::string("null")},
                                       FirebaseParameter{"e", std::string("True")},
                                       FirebaseParameter{"f", std::string("[1,2]")},
                                       FirebaseParameter{"g", std::string(5000, 'w') + "ğü"}));
}

TEST_F(BackEndsTest, FirebaseStartsItsModulesThenSetsTheIdentityAndLogsEventsOnWorkers) {
    const auto order = FirebaseManager::ModulesInStartOrder();
    EXPECT_EQ(order.front()->InitializationPriority(), 100);
    auto firebase = StartFirebase(true);
    EXPECT_THAT(reports, ElementsAre(InitializationStatus::Success));
    firebase->SendEvent("level", Abs::EventParameters{{"n", "4"}});
    firebase->SendConversionEvent("buy", {{"value", 0.5}, {"count", 2}});
    firebase->SendEvent("bare", Abs::EventParameters{});
    WorkerTasks::WaitIdle();  // events go on worker tasks, the user id on this thread
    // Runs after the wait above, so its line is the last in the file. Without that wait a worker
    // could still add an event behind it, and the checks on lines.back() would fail.
    firebase->SetDeviceId("device-2");
    auto lines = FirebaseLines();
    // Debug builds also turn the SDK's debug logging on.
    const auto debugLevel = std::erase_if(lines, [](const Json& line) { return line["op"] == "set_log_level"; });
    // erase_if returns how many lines it removed, so this checks the debug line while the indexes
    // below stay the same in both kinds of build.
    EXPECT_EQ(debugLevel, Modules::General::CustomDebug::Enable() ? 1u : 0u);
    ASSERT_GE(lines.size(), 8u);
    const auto ops = Ops(lines);
    EXPECT_THAT(std::vector<std::string>(ops.begin(), ops.begin() + 5),
                ElementsAre("set_analytics_collection_enabled", "check_dependencies", "set_user_property kc_uid",
                            "set_user_property kc_install_date", "set_user_id"));
    EXPECT_EQ(lines[4]["value"], "device-1");
    // Keyed by event name, so the order in which the workers wrote the events does not matter. The
    // text "4" stays a string, 0.5 and 2 keep their number types, and an event without parameters
    // gives an empty array, not null.
    std::map<std::string, Json> events;
    for (const auto& line : lines)
        if (line["op"] == "log_event") events[line["name"]] = line["params"];
    EXPECT_EQ(events.at("level"), Json::parse(R"([{"name":"n","type":"string","value":"4"}])"));
    EXPECT_EQ(events.at("buy"), Json::parse(R"([{"name":"value","type":"double","value":0.5},
                                               {"name":"count","type":"int","value":2}])"));
    EXPECT_EQ(events.at("bare"), Json::array());
    EXPECT_EQ(lines.back()["op"], "set_user_id");
    EXPECT_EQ(lines.back()["value"], "device-2");
    EXPECT_EQ(lines.back()["user_id"], "device-2");
}

// A refusal is an answer too: it is passed on to both SDKs, and the events, the user property and
// the ad revenue sent after it leave no line.
TEST_F(BackEndsTest, WithConsentRefusedNothingButTheConsentCallIsWritten) {
    auto firebase = StartFirebase(false);
    firebase->SendEvent("level", Abs::EventParameters{{"n", "4"}});
    firebase->SetUserProperty("p", "v");
    QbAdjustManager::SetUserConsent(false);
    AdjustAnalyticsServiceImplementor adjust{QbAdjustSettings{}};
    adjust.Initialize();
    adjust.SendConversionEvent("ad_impression", {{"value", 0.1}});
    // Two seconds outlast the delay, so a pending "adjust_id" would be in the Firebase file by now
    // and break the check below.
    Frames(1, 2.0f);  // the delayed "adjust_id"
    EXPECT_THAT(Ops(FirebaseLines()), ElementsAre("set_analytics_collection_enabled"));
    EXPECT_THAT(Ops(AdjustLines()), ElementsAre("set_measurement_consent"));
}

TEST_F(BackEndsTest, StartingWithoutConsentIsSkippedWithAnErrorLine) {
    auto firebase = std::make_shared<FirebaseAnalyticsServiceImplementor>(QbFirebaseSettings{});
    AdjustAnalyticsServiceImplementor adjust{QbAdjustSettings{}};
    // Neither back-end has been told anything about consent. The handler is added before
    // Initialize, so a report made inside that call is recorded as well.
    for (Modules::General::IInitializable* backEnd : {static_cast<Modules::General::IInitializable*>(firebase.get()),
                                                      static_cast<Modules::General::IInitializable*>(&adjust)}) {
        backEnd->OnServiceInitialized().Add(Modules::General::IInitializable::ServiceInitializedEvent::Handler(
            [this](Modules::General::IInitializable*, InitializationStatus status) { reports.push_back(status); }));
        EXPECT_NO_THROW(backEnd->Initialize());
    }
    Frames(3);
    EXPECT_THAT(reports, ElementsAre(InitializationStatus::Skipped, InitializationStatus::Skipped));
    EXPECT_EQ(log.Count(loom::LogLevel::Error, "You should call SetUserConsent method before Initialize!"), 2u);
}

TEST_F(BackEndsTest, ImpressionsLogFourParametersAndReachTheHighestThresholdOnce) {
    auto testData = std::make_shared<AdRevenueAbTestData>(AdRevenueAbTestData::CountriesGroupsMap{
        {"tier1", CountryGroup({"US", "GB"}, {0.5f, 0.1f, 1.0f})}, {"tier2", CountryGroup({"DE"}, {0.2f})}});
    CustomPlayerPrefs::SetString(AdRevenueTracker::CountryCodeKey, "us");
    auto tracker = std::make_shared<AdRevenueTracker>(testData);
    std::vector<std::string> sent;
    // Captures tracker by reference, so assigning a new tracker later redirects this helper to it.
    auto add = [&](float revenue, const std::string& code) {
        tracker->AddRevenue(revenue, code, [&](const std::string& group, float threshold) {
            sent.push_back(FirebaseAnalyticsServiceImplementor::MilestoneEventName(group, threshold));
        });
        Frames(1);
    };
    add(0.05f, "DE");
    EXPECT_TRUE(sent.empty());
    // Brings the total to exactly 0.1, and being equal to the threshold already counts as reached.
    add(0.05f, "DE");  // the stored country wins
    add(0.3f, "DE");
    // Zero, negative, NaN and infinite amounts leave the total at 0.4. A single NaN added to it
    // would make the sum NaN for good.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        add(bad, "US");
    EXPECT_FLOAT_EQ(CustomPlayerPrefs::GetFloat(AdRevenueTracker::TotalAdRevenueKey), 0.4f);
    add(0.7f, "US");
    // The decimal point becomes an underscore in the event name, so 0.1 gives 0_1, while 1.0 gives
    // just 1.
    EXPECT_THAT(sent, ElementsAre("tier1_revenue_0_1", "tier1_revenue_1"));
    EXPECT_EQ(CustomPlayerPrefs::GetString(AdRevenueTracker::CountryGroupKey), "tier1");

    // A later run: reached 1 is kept, so more revenue below the next threshold sends nothing.
    auto again = std::make_shared<AdRevenueTracker>(testData);
    EXPECT_FLOAT_EQ(again->ReachedRevenue(), 1.0f);
    tracker = again;
    add(0.2f, "US");
    EXPECT_EQ(sent.size(), 2u);
}

// GetRevenueValues looks up the thresholds and also stores the code, so a rejected code must leave
// the key absent. The rejected ones are too long, contain a digit, are empty, or are one letter
// that takes two bytes in UTF-8. A valid "us" is stored as given, although it matches "US".
TEST_F(BackEndsTest, OnlyATwoLetterCountryCodeIsStored) {
    auto testData = std::make_shared<AdRevenueAbTestData>(
        AdRevenueAbTestData::CountriesGroupsMap{{"tier1", CountryGroup({"US"}, {0.1f})}});
    for (const char* code : {"USA", "u1", "", "ü"}) {
        AdRevenueTracker tracker(testData);
        EXPECT_TRUE(tracker.GetRevenueValues(code).empty()) << code;
        EXPECT_FALSE(CustomPlayerPrefs::HasKey(AdRevenueTracker::CountryCodeKey)) << code;
    }
    AdRevenueTracker tracker(testData);
    EXPECT_THAT(tracker.GetRevenueValues("us"), ElementsAre(0.1f));
    EXPECT_EQ(CustomPlayerPrefs::GetString(AdRevenueTracker::CountryCodeKey), "us");
}

TEST_F(BackEndsTest, FirebaseImpressionEventThenTheMilestoneThroughItsOwnSending) {
    auto firebase = StartFirebase(true);
    ASSERT_NE(firebase->AdRevenueTracker(), nullptr);  // no A/B service: no groups
    // An object, broken JSON and a JSON null are all logged and counted, giving 3 x 0.25 = 0.75.
    // Exactly three log_event lines also means that no milestone went out.
    for (const char* record : {R"({"country_code":"US"})", "[not an object", "null"})
        firebase->SendImpressionEvent("af_max_ilrd_revenue", record, "ad-1", 0.25f, "s-1");
    Frames(1);
    std::vector<Json> impressions;
    for (const auto& line : FirebaseLines())
        if (line["op"] == "log_event") impressions.push_back(line["params"]);
    ASSERT_EQ(impressions.size(), 3u);
    EXPECT_EQ(impressions[0], Json::parse(R"([{"name":"unit_id","type":"string","value":"ad-1"},
                                             {"name":"session_id","type":"string","value":"s-1"},
                                             {"name":"value","type":"double","value":0.25},
                                             {"name":"currency","type":"string","value":"USD"}])"));
    EXPECT_FLOAT_EQ(firebase->AdRevenueTracker()->TotalRevenue(), 0.75f);
}

// Advancing the clock runs what is due, so no frames are needed. With a 250 ms retry and an id
// ready at 500 ms, the callback is silent after the first step and gets one id after the second.
TEST_F(BackEndsTest, TheInstallationIdComesAfterItsDelayOrFailsAfterThirtySeconds) {
    QbFirebaseSettings::Instance().firebaseIdFetchRetryDelay = 250;
    std::vector<std::string> ids;
    FirebaseManager::FetchInstanceId([&](const std::string& id) { ids.push_back(id); });
    clock.AdvanceMilliseconds(250);
    EXPECT_TRUE(ids.empty());
    clock.AdvanceMilliseconds(250);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0].size(), 36u);

    // This SDK needs an hour, so the fetch has to give up by itself. The 130 steps of 250 ms make
    // 32.5 s, just past the limit, and the callback gets one empty id.
    FirebaseManager::SetSdk(std::make_shared<LocalFirebaseSdk>(std::chrono::hours(1), &clock));
    FirebaseManager::FetchInstanceId([&](const std::string& id) { ids.push_back(id); });
    for (int i = 0; i < 130; ++i) clock.AdvanceMilliseconds(250);
    EXPECT_THAT(ids, ElementsAre(ids[0], ""));
    EXPECT_EQ(log.Count(loom::LogLevel::Error, "Failed Firebase Id fetch"), 1u);
}

TEST_F(BackEndsTest, AdjustSendsOnlyEventsWithATokenAndEveryAdRevenue) {
    QbAdjustSettings settings;
    settings.appToken = "abcdefgh1234";
    // A repeated event name keeps its first token, tok1, and logs an error. session_finish has no
    // token, so it is dropped with a warning.
    settings.eventTokenList = {{"session_start", "tok1"}, {"session_start", "tok2"}};
    AdjustAnalyticsServiceImplementor adjust{settings};
    adjust.OnServiceInitialized().Add(Modules::General::IInitializable::ServiceInitializedEvent::Handler(
        [this](Modules::General::IInitializable*, InitializationStatus status) { reports.push_back(status); }));
    adjust.SetUserConsent(true);
    adjust.Initialize();
    EXPECT_THAT(reports, ElementsAre(InitializationStatus::Success));  // within Initialize
    adjust.SendEvent("session_finish", {{"time", "3"}});
    adjust.SendEvent("session_start", {{"session_id", "77"}});
    WorkerTasks::WaitIdle();  // events go on worker tasks, ad revenue on this thread
    // Missing and null fields come out as empty text, an integer value becomes 2.0, and the text
    // "0.5" counts as revenue 0 but is still sent. The second value is very close to 0.0123 and
    // must not be rounded to it.
    struct Case {
        Abs::ConversionEventParameters parameters;
        double revenue;
        const char* network;
        const char* placement;
        const char* format;
    } cases[] = {
        {{{"value", 0.0123}, {"ad_source", "X"}, {"ad_unit_name", "U"}, {"ad_format", "Interstitial"}, {"placement", "P"}},
         0.0123, "X", "P", "Interstitial"},
        {{{"value", 0.012299999594688416}, {"ad_unit_name", "U"}, {"placement", ""}}, 0.012299999594688416, "", "", ""},
        {{{"value", 2}, {"ad_source", nullptr}}, 2.0, "", "", ""},
        {{{"value", "0.5"}}, 0.0, "", "", ""},
    };
    for (const auto& c : cases) adjust.SendConversionEvent("ad_impression", c.parameters);
    const auto lines = AdjustLines();
    EXPECT_EQ(log.Count(loom::LogLevel::Warning, "missed eventToken for event with name: session_finish"), 1u);
    EXPECT_EQ(log.Count(loom::LogLevel::Error, "eventToken with name: session_start already exists!"), 1u);
    // Two lines come before the start, then one event and four ad revenues make eight. Stopping
    // here on a mismatch keeps the indexes below in range.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[2]["op"], "start");
    // The last four characters of the token stay readable, and the eight before them become
    // asterisks.
    EXPECT_EQ(lines[2]["app_token"], "********1234");
    EXPECT_EQ(lines[2]["url_strategy"], "india");
    EXPECT_EQ(lines[3]["op"], "track_event");
    EXPECT_EQ(lines[3]["name"], "tok1");
    EXPECT_EQ(lines[3]["params"], Json::parse(R"([{"name":"session_id","type":"string","value":"77"}])"));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Ad revenue is written on this thread in the order it was sent, so lines[4] belongs to
        // cases[0].
        const auto& line = lines[4 + i];
        SCOPED_TRACE(i);
        EXPECT_EQ(line["op"], "track_ad_revenue");
        EXPECT_EQ(line["name"], "applovin_max_sdk");
        EXPECT_DOUBLE_EQ(line["revenue"].get<double>(), cases[i].revenue);
        EXPECT_EQ(line["currency"], "USD");
        EXPECT_EQ(line["network"], cases[i].network);
        EXPECT_EQ(line["unit"], i < 2 ? "U" : "");
        EXPECT_EQ(line["placement"], cases[i].placement);
        EXPECT_EQ(line["params"][0]["value"], cases[i].format);
    }
}

TEST_F(BackEndsTest, TheAdidFallsBackToTheStoredOneAndReachesFirebaseASecondAfterTheStart) {
    StartFirebase(true);
    CustomPlayerPrefs::SetString(QbAdjustManager::AdjustIdKey, "old-adid");
    QbAdjustManager::SetUserConsent(true);
    ASSERT_TRUE(QbAdjustManager::Initialize(QbAdjustSettings{}, "device-1"));
    EXPECT_FALSE(QbAdjustManager::Initialize(QbAdjustSettings{}, "device-1"));  // once per process
    // The clock has not moved since the start, so the SDK has no id of its own yet.
    EXPECT_EQ(QbAdjustManager::GetAdjustUID(), "old-adid");
    Frames(1, 0.5f);
    EXPECT_EQ(Ops(FirebaseLines()).back(), "set_user_id");
    // The SDK's id must be ready before the next frame, which brings scheduler time to 1.1 s and
    // releases the delayed send. Its 32 characters cannot be the short stored id.
    clock.AdvanceMilliseconds(500);
    Frames(1, 0.6f);
    const auto last = FirebaseLines().back();
    EXPECT_EQ(last["name"], "adjust_id");
    const std::string adid = last["value"];
    EXPECT_EQ(adid.size(), 32u);
    loom::Preferences::Reload();  // saved at once
    EXPECT_EQ(CustomPlayerPrefs::GetString(QbAdjustManager::AdjustIdKey), adid);
}

// True means going to the background. With consent given, the return writes on_resume and then
// repeats the consent call, in that order.
TEST_F(BackEndsTest, GoingToTheBackgroundBeforeConsentLeavesTheSdkAlone) {
    QbAdjustManager::OnApplicationEnteredBackground(true);
    QbAdjustManager::OnApplicationEnteredBackground(false);
    EXPECT_TRUE(AdjustLines().empty());
    QbAdjustManager::SetUserConsent(true);
    QbAdjustManager::OnApplicationEnteredBackground(true);
    QbAdjustManager::OnApplicationEnteredBackground(false);
    EXPECT_THAT(Ops(AdjustLines()), ElementsAre("set_measurement_consent", "on_pause", "on_resume", "set_measurement_consent"));
}

TEST_F(BackEndsTest, AnUnwritableSinkDropsLinesWithOneErrorLine) {
    // The temporary stream closes at the end of the statement and leaves a plain file where the
    // sink needs a folder, so appending fails.
    std::ofstream(state.Folder() / "analytics") << "a file where the folder should be";
    Modules::Analytics::JsonlSink sink("analytics/firebase.jsonl");
    EXPECT_FALSE(sink.Append({{"op", "a"}}));
    EXPECT_FALSE(sink.Append({{"op", "b"}}));
    EXPECT_EQ(log.Count(loom::LogLevel::Error, "[AnalyticsSink]"), 1u);
    std::filesystem::remove(state.Folder() / "analytics");
    // The same sink works again once the folder can be made. The two failed lines were not kept
    // for later, so the file holds one line.
    EXPECT_TRUE(sink.Append({{"op", "c"}}));
    EXPECT_EQ(Lines(sink.Path()).size(), 1u);
}

}  // namespace
