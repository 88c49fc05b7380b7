/*
 * Checks the exact events and parameters that CommonEvents sends, through a hub whose processor
 * records calls as text. A fixed clock makes ids and times predictable. The expected texts list
 * the parameters in order, so a changed order fails just like a wrong value. Show counters,
 * currency totals and the session id build up over the calls of a test; clearing the recorder
 * between steps does not reset them, so the order of the sends matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "analytics/AnalyticsClock.h"
#include "analytics/events/CommonEvents.h"
#include "engine/os/Log.h"
#include "tests/analytics/AnalyticsTestSupport.h"

namespace {

using namespace analytics_test;
using Modules::Analytics::AnalyticsClock;
using Modules::Analytics::AnalyticsManager;
using Modules::Analytics::CommonEvents;
using Modules::General::DateTime;
using Modules::General::DateTimeKind;
using Modules::General::Abstraction::AdModule;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The events reach a bound hub, which writes them through the recording processor.
class CommonEventsTest : public ::testing::Test {
protected:
    // The two clocks stand three hours apart, so a test shows which one a field uses: send_time
    // prints the UTC 11:05:09, while eventId takes 123 from the local reading. A tick is 100 ns,
    // so 1'230'000 ticks add 123 ms.
    CommonEventsTest() {
        *bound = true;
        AnalyticsManager::SetInstance(MakeHub(processor, bound));
        // 14:05:09.123 local, 11:05:09 UTC.
        AnalyticsClock::Set({[] { return DateTime(DateTime::FromCivil(2026, 1, 10, 14, 5, 9).ticks + 1'230'000); },
                             [] { return DateTime::FromCivil(2026, 1, 10, 11, 5, 9, DateTimeKind::Utc); }, nullptr});
    }
    std::vector<std::string> Calls() const { return processor->Calls(); }

    ScopedAnalyticsState state;
    std::shared_ptr<RecordingProcessor> processor = std::make_shared<RecordingProcessor>();
    std::shared_ptr<bool> bound = std::make_shared<bool>(false);
    loom::LogCapture log;
};

TEST_F(CommonEventsTest, AdFunnelEventsCarryTheirParametersInOrder) {
    // Counters pass through as given, even -2. Click and expire carry neither a counter nor an
    // eventId, while show and the availability check also carry send_time. session_id is empty
    // because no session has started.
    struct Case {
        std::function<void()> send;
        std::string expected;
    } cases[] = {
        {[] { CommonEvents::SendAdRequest("max", "interstitial", "unit", 4); },
         "event max_interstitial_request unit_id=unit,session_id=,ad_counter=4,eventId=123"},
        {[] { CommonEvents::SendAdRespond("max", "rv", 120, "ok", "none", "unit", -2); },
         "event max_rv_answer delay=120,unit_id=unit,status=ok,error_description=none,session_id=,ad_counter=-2,"
         "eventId=123"},
        {[] { CommonEvents::SendAdShow("max", "rv", "shown", 7, "", "unit", "chest", 1); },
         "event max_rv_show delay=7,placement=chest,unit_id=unit,status=shown,error_description=,"
         "send_time=01/10/2026 11:05:09,session_id=,ad_counter=1,eventId=123"},
        {[] { CommonEvents::SendAdClick("max", "banner", "unit", "bottom"); },
         "event max_banner_click placement=bottom,unit_id=unit,session_id="},
        {[] { CommonEvents::SendAdExpire("max", "rv", 30, "unit"); },
         "event max_rv_expire unit_id=unit,delay=30,session_id="},
        {[] { CommonEvents::SendAdAvailabilityCheck("max", "rv", true, "box", "", 3); },
         "event max_rv_availability_check ad_availability_status=True,session_id=,placement=box,"
         "error_description=,send_time=01/10/2026 11:05:09,ad_counter=3,eventId=123"},
        {[] { CommonEvents::SendAdAvailabilityCheck("max", "rv", false, "box", "no fill", 3); },
         "event max_rv_availability_check ad_availability_status=False,session_id=,placement=box,"
         "error_description=no fill,send_time=01/10/2026 11:05:09,ad_counter=3,eventId=123"},
    };
    for (const auto& c : cases) {
        processor->calls.clear();
        c.send();
        EXPECT_THAT(Calls(), ElementsAre(c.expected));
    }
}

TEST_F(CommonEventsTest, EventIdIsTheMillisecondOfTheLocalClock) {
    // One millisecond is 10'000 ticks. The id is the plain number without padding, so 0 and 7 give
    // "0" and "7".
    for (std::int64_t ms : {0, 7, 999}) {
        AnalyticsClock::Set({[ms] { return DateTime(DateTime::FromCivil(2026, 3, 1, 23, 59, 59).ticks + ms * 10'000); },
                             nullptr, nullptr});
        EXPECT_EQ(CommonEvents::GetEventIdParam(), std::to_string(ms));
    }
}

TEST_F(CommonEventsTest, ImpressionRevenueFromZeroToOneAlsoSendsAdImpression) {
    const std::string record =
        R"({"ad_format":"INTER","country_code":"US","network_name":"Net","max_ad_unit_id":"u1",)"
        R"("network_placement":"np","waterfall_info_name":"w","waterfall_info_test_name":"t"})";
    // Both ends of the range count: 0 and 1 send the impression and the conversion, while -0.01
    // and 1.01 send the impression alone. NaN and infinity send nothing and log one error apiece,
    // which makes the two errors counted at the end.
    struct Case {
        float revenue;
        std::size_t calls;
    } cases[] = {{0.0f, 2}, {1.0f, 2}, {0.5f, 2}, {-0.01f, 1}, {1.01f, 1},
                 {std::numeric_limits<float>::quiet_NaN(), 0}, {std::numeric_limits<float>::infinity(), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.revenue);
        processor->calls.clear();
        CommonEvents::SendImpressionData("max", record, "ad1", c.revenue);
        const auto calls = Calls();
        ASSERT_EQ(calls.size(), c.calls);
        if (c.calls == 0) continue;
        // The record is passed on unchanged. The comparison stops before the revenue, so it does
        // not depend on how that number is printed.
        EXPECT_TRUE(calls[0].starts_with("impression af_max_ilrd_revenue " + record + "|ad1|")) << calls[0];
        if (c.calls < 2) continue;
        // No placement in the record: an absent value.
        EXPECT_THAT(calls[1], ::testing::MatchesRegex(
                                  "conversion ad_impression ad_platform=\"max\",ad_source=\"Net\",ad_unit_name=\"u1\","
                                  "ad_format=\"INTER\",value=[0-9.e-]+,currency=\"USD\",placement=null,"
                                  "network_placement=\"np\",waterfall_info_name=\"w\",waterfall_info_test_name=\"t\""));
    }
    EXPECT_EQ(log.Count(loom::LogLevel::Error, "finite"), 2u);
}

TEST_F(CommonEventsTest, AnImpressionRecordThatIsNotAnObjectGivesEmptyTexts) {
    // An array, broken JSON and a JSON string still send both events. Placement is empty text
    // here, whereas an object that merely lacks the field gives null.
    for (const char* record : {"[1,2]", "not json", "\"text\""}) {
        processor->calls.clear();
        CommonEvents::SendImpressionData("max", record, "ad", 0.25f);
        ASSERT_EQ(Calls().size(), 2u);
        EXPECT_EQ(Calls()[1],
                  "conversion ad_impression ad_platform=\"max\",ad_source=\"\",ad_unit_name=\"\",ad_format=\"\","
                  "value=0.25,currency=\"USD\",placement=\"\",network_placement=\"\",waterfall_info_name=\"\","
                  "waterfall_info_test_name=\"\"");
    }
}

TEST_F(CommonEventsTest, ShowCountersReportAtOneAndEveryFifthAndTheCombinedCounterCountsBoth) {
    CommonEvents::SendAdShowOptimizationEvent(AdModule::RewardedVideo);
    EXPECT_THAT(Calls(), ElementsAre("event rewarded_shown count=1", "event interstitials_and_rewarded_shown count=1"));
    processor->calls.clear();
    // Rewarded and combined both stand at 4 after this loop, and the banner moves neither, so
    // nothing is sent.
    for (int i = 2; i <= 4; ++i) CommonEvents::SendAdShowOptimizationEvent(AdModule::RewardedVideo);
    CommonEvents::SendAdShowOptimizationEvent(AdModule::Banner);
    EXPECT_THAT(Calls(), IsEmpty());
    CommonEvents::SendAdShowOptimizationEvent(AdModule::Interstitial);  // combined 5
    CommonEvents::SendAdShowOptimizationEvent(AdModule::RewardedVideo);  // rewarded 5, combined 6
    // Rewarded goes from 5 to 10 and combined from 6 to 11. Combined reaches 10 one show earlier,
    // when rewarded is at 9, which is why its event comes first in the list.
    for (int i = 6; i <= 10; ++i) CommonEvents::SendAdShowOptimizationEvent(AdModule::RewardedVideo);
    EXPECT_THAT(Calls(), ElementsAre("event interstitials_shown count=1", "event interstitials_and_rewarded_shown count=5",
                                     "event rewarded_shown count=5", "event interstitials_and_rewarded_shown count=10",
                                     "event rewarded_shown count=10"));
}

TEST_F(CommonEventsTest, SessionIdsGrowAndAreEmptyBeforeTheFirstStart) {
    // A finish before any start is still sent, with an empty session id.
    CommonEvents::SendSessionFinish(3);
    EXPECT_THAT(Calls(), ElementsAre("event session_finish time=3,session_id="));
    CommonEvents::SendSessionStart();
    const std::string first = CommonEvents::SessionId();
    CommonEvents::SendSessionStart();  // same clock reading
    // The clock has not moved, so the growth cannot come from the time alone. The ids are compared
    // as doubles, so the step between them must be large enough to survive that conversion.
    const std::string second = CommonEvents::SessionId();
    EXPECT_THAT(first, ::testing::MatchesRegex("[0-9]+\\.[0-9]{17}"));
    EXPECT_LT(std::stod(first), std::stod(second));
    EXPECT_EQ(Calls().at(1), "event session_start session_id=" + first);
    CommonEvents::SendPlaytime(5);
    EXPECT_EQ(Calls().back(), "event playtime count=5");
}

TEST_F(CommonEventsTest, MatchesCountGoesOutForTheListedAndSteppedLevelsOnly) {
    // Four of these send nothing: 2 is not a listed level, 25 and 35 fall between the tens that do
    // go out, and 210 lies beyond 200.
    for (int n : {1, 2, 3, 7, 20, 25, 30, 35, 200, 210}) CommonEvents::SendMatchesCount(n);
    EXPECT_THAT(Calls(), ElementsAre("event matches_count count=1", "event matches_count count=3",
                                     "event matches_count count=7", "event matches_count count=20",
                                     "event matches_count count=30", "event matches_count count=200"));
}

TEST_F(CommonEventsTest, LevelEventsTakeTheIdOnlyWhenGivenAndOptionalPairsLast) {
    // An empty id leaves level_id out altogether. In the second call the caller's level_number of
    // 9 neither replaces the 4 nor appears a second time, while mode is added at the end.
    CommonEvents::SendLevelStart(4, "", std::nullopt);
    CommonEvents::SendLevelStart(4, "L4", CommonEvents::Parameters{{"mode", "hard"}, {"level_number", "9"}});
    CommonEvents::SendLevelFinish(4, 61, CommonEvents::LevelResult::Fail, "L4");
    CommonEvents::SendSubLevelStart(4, 2, "");
    CommonEvents::SendSubLevelFinish(4, 2, 10, CommonEvents::LevelResult::Skip, "x");
    CommonEvents::SendUnlockContent(4, CommonEvents::UnlockType::DailyGift, "hat", "red");
    EXPECT_THAT(Calls(),
                ElementsAre("event level_start level_number=4,session_id=",
                            "event level_start level_number=4,session_id=,level_id=L4,mode=hard",
                            "event level_finish level_number=4,time=61,status=Fail,session_id=,level_id=L4",
                            "event sublevel_start sublevel_number=2,level_number=4,session_id=",
                            "event sublevel_finish sublevel_number=2,time=10,status=Skip,level_number=4,session_id=,"
                            "level_id=x",
                            "event unlock_content level_number=4,unlock_type=DailyGift,category=hat,name=red,session_id="));
}

TEST_F(CommonEventsTest, CurrencyGoesOutAtEachFurtherThousandAndCountsEveryUnlock) {
    // Three times 400 makes 1200, so the third call sends the thousand that was reached, not the
    // sum.
    for (int amount : {400, 400, 400}) CommonEvents::SendEarnedSoftCurrency(amount);
    // 2500 passes 1000 and 2000 at once and sends one event for the higher. The next 100 brings
    // the total to 2600 and sends nothing. Spending has its own total, apart from earning.
    CommonEvents::SendSpentSoftCurrency(2500);
    CommonEvents::SendSpentSoftCurrency(100);
    // Unlocks have no steps: each call sends the new count, and skins and mini games are counted
    // separately.
    for (int i = 0; i < 3; ++i) CommonEvents::SendSkinUnlocking();
    CommonEvents::SendMiniGameUnlock();
    EXPECT_THAT(Calls(), ElementsAre("event earned_soft_currency amount=1000", "event spent_soft_currency amount=2000",
                                     "event skins_unlocked count=1", "event skins_unlocked count=2",
                                     "event skins_unlocked count=3", "event mini_games_unlocked count=1"));
}

}  // namespace
