/*
 * Checks retention events, session lengths and playtime with a calendar clock and a realtime
 * counter that the tests set by hand. Retention follows the calendar, sessions follow the counter,
 * and the playtime timer adds up the seconds passed to Tick. The tracker keeps static state and
 * saved flags, so the steps of a test build on each other, and the fixture resets the tracker at
 * the end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "analytics/AnalyticsClock.h"
#include "analytics/events/CommonEvents.h"
#include "analytics/tracker/CommonGameAnalyticsTracker.h"
#include "analytics/tracker/PlaytimeTimer.h"
#include "core/runtime/Scheduler.h"
#include "core/state/CustomPlayerPrefs.h"
#include "engine/prefs/Preferences.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "platform/qbkit/NativeBridge.h"
#include "platform/qbkit/QbActivity.h"
#include "tests/analytics/AnalyticsTestSupport.h"

namespace {

using namespace analytics_test;
using Modules::Analytics::AnalyticsClock;
using Modules::Analytics::AnalyticsManager;
using Modules::Analytics::CommonEvents;
using Modules::Analytics::CommonGameAnalyticsTracker;
using Modules::Analytics::PlaytimeTimer;
using Modules::General::DateTime;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

DateTime At(int day, int hour, int minute = 0) { return DateTime::FromCivil(2026, 1, day, hour, minute); }

class GameTrackerTest : public ::testing::Test {
protected:
    GameTrackerTest() {
        *bound = true;
        AnalyticsManager::SetInstance(MakeHub(processor, bound));
        SetNow(At(10, 23));
    }
    ~GameTrackerTest() override { CommonGameAnalyticsTracker::ResetForTesting(); }
    // The clock functions hold their own copies of the shared pointers instead of capturing this,
    // so they stay valid even if called after the fixture is gone.
    void SetNow(DateTime now) {
        *now_ = now;
        auto current = now_;
        auto clock = realtime_;
        AnalyticsClock::Set({[current] { return *current; }, nullptr, [clock] { return clock->load(); }});
    }
    void SetRealtime(double seconds) { realtime_->store(seconds); }
    std::vector<std::string> Calls() const { return processor->Calls(); }

    ScopedAnalyticsState state;
    std::shared_ptr<RecordingProcessor> processor = std::make_shared<RecordingProcessor>();
    std::shared_ptr<bool> bound = std::make_shared<bool>(false);
    std::shared_ptr<DateTime> now_ = std::make_shared<DateTime>();
    // Atomic, because one test reads the counter from a second thread.
    std::shared_ptr<std::atomic<double>> realtime_ = std::make_shared<std::atomic<double>>(0.0);
};

TEST_F(GameTrackerTest, RetentionDaysCountFromMidnightOfTheFirstLaunchAndNeverWithinFourHours) {
    // Stores the current time as the first launch and sends nothing.
    CommonGameAnalyticsTracker::TrySendRetentionEvent();  // the first launch, 10 Jan 23:00
    EXPECT_THAT(Calls(), IsEmpty());
    EXPECT_EQ(CommonGameAnalyticsTracker::FirstLaunchDate(), At(10, 23));

    struct Start {
        DateTime now;
        std::vector<std::string> sent;
    } starts[] = {
        {At(11, 2), {}},                             // day 1, 3 h later
        {At(11, 3, 30), {"event retention_1"}},      // day 1, 4.5 h later
        {At(11, 20), {}},                            // day 1 again
        {At(14, 12), {}},                            // day 4
        {At(15, 9), {"event retention_5"}},          // day 5
        {At(15, 22), {}},                            // day 5 again
    };
    // The starts run in order, because a sent event sets a flag that silences its repeats. Days go
    // by date, so 11 Jan 03:30 is already day 1, while 02:00 is too close to the launch. Day 4 has
    // no event.
    for (const auto& start : starts) {
        processor->calls.clear();
        SetNow(start.now);
        CommonGameAnalyticsTracker::TrySendRetentionEvent();
        EXPECT_EQ(Calls(), start.sent);
    }
    // The flags reached the disk with the events.
    loom::Preferences::Reload();
    EXPECT_FALSE(CommonGameAnalyticsTracker::IsRetentionEventAvailable("retention_1"));
    EXPECT_FALSE(CommonGameAnalyticsTracker::IsRetentionEventAvailable("retention_5"));
    EXPECT_TRUE(CommonGameAnalyticsTracker::IsRetentionEventAvailable("retention_2"));
}

TEST_F(GameTrackerTest, AClockTurnedBackGivesNoRetention) {
    CommonGameAnalyticsTracker::SetFirstLaunchDate(At(20, 10));
    SetNow(At(19, 10));
    EXPECT_EQ(CommonGameAnalyticsTracker::CurrentRetentionDay(), -1);
}

TEST_F(GameTrackerTest, SessionLengthsAreWholeSecondsSinceTheLastReturn) {
    SetRealtime(125.7);
    CommonGameAnalyticsTracker::OnApplicationEnteredBackground(true);
    SetRealtime(300.2);
    CommonGameAnalyticsTracker::OnApplicationEnteredBackground(false);
    const std::string id = CommonEvents::SessionId();
    // The 174.5 s in the background are not counted: 360.9 - 300.2 is 60.7, reported as 60. The
    // first session ran from 0 to 125.7 and gave 125.
    SetRealtime(360.9);
    CommonGameAnalyticsTracker::OnApplicationEnteredBackground(true);
    EXPECT_THAT(Calls(), ElementsAre("event session_finish time=125,session_id=", "event session_start session_id=" + id,
                                     "event session_finish time=60,session_id=" + id));
}

TEST_F(GameTrackerTest, PlaytimeStepsBy30SecondsAtMostOncePerFrameAndReportsEveryFiveMinutes) {
    loom::TestDriver driver;
    auto* object = loom::SceneObject::Create("PlaytimeTimer");
    auto* timer = object->AddComponent<PlaytimeTimer>();
    std::vector<int> minutes;
    auto handler = PlaytimeTimer::PlaytimeEvent::Handler([&](int m) { minutes.push_back(m); });
    // The event is static and the handler writes to a local vector, so it has to be removed again
    // before the test ends.
    PlaytimeTimer::OnPlaytimeShouldBeSent().Add(handler);

    // 600 ticks of one second make twenty 30-second steps, with reports at 300 s and 600 s.
    for (int second = 0; second < 600; ++second) timer->Tick(1.0f);
    EXPECT_EQ(Modules::General::CustomPlayerPrefs::GetInt(PlaytimeTimer::PlaytimeSecondsKey), 600);
    EXPECT_THAT(minutes, ElementsAre(5, 10));

    // The 45 s count as one step, and the other 15 s are dropped instead of staying in the timer.
    timer->Tick(45.0f);  // a long stall
    EXPECT_EQ(Modules::General::CustomPlayerPrefs::GetInt(PlaytimeTimer::PlaytimeSecondsKey), 630);
    EXPECT_EQ(timer->Timer(), 0.0f);
    // NaN must be ignored, because a timer that took it in would stay NaN and could not show the
    // 29 s.
    timer->Tick(std::numeric_limits<float>::quiet_NaN());
    timer->Tick(29.0f);
    EXPECT_EQ(timer->Timer(), 29.0f);
    PlaytimeTimer::OnPlaytimeShouldBeSent().Remove(handler);
}

// Initialize: retention check, the timer object, the first session, then background changes, which may
// arrive on the plug-in's own thread.
TEST_F(GameTrackerTest, InitializeStartsEverythingOnceAndFollowsTheBackground) {
    loom::TestDriver driver;
    auto scheduler = std::make_shared<Modules::General::Scheduler>();
    scheduler->EnsureAttached();
    Modules::General::Scheduler::SetInstance(scheduler);
    auto bridge = std::make_shared<Modules::General::DesktopNativeBridge>();
    Modules::General::NativeBridge::SetCurrent(bridge);

    CommonGameAnalyticsTracker::Initialize();
    // The second call adds no second session_start. Retention sends nothing either, as this is the
    // first launch.
    CommonGameAnalyticsTracker::Initialize();
    EXPECT_NE(loom::SceneObject::Find("PlaytimeTimer"), nullptr);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_TRUE(Calls()[0].starts_with("event session_start session_id="));

    SetRealtime(42.5);
    // No frame runs between the join and the check, so the finish event must be recorded without
    // waiting for one. The session began at 0, and 42.5 s become 42.
    std::thread([] { Modules::General::QbActivity::InvokeOnChangeVisibleState(false); }).join();
    EXPECT_EQ(Calls().back(), "event session_finish time=42,session_id=" + CommonEvents::SessionId());
    SetRealtime(50.0);
    Modules::General::QbActivity::InvokeOnChangeVisibleState(true);
    driver.RunFrames(1);
    EXPECT_EQ(CommonGameAnalyticsTracker::SessionStartTimeInSeconds(), 50.0);
    EXPECT_EQ(Calls().size(), 3u);

    // These static holders would outlive the local objects, so they are cleared before the next
    // test.
    Modules::General::Scheduler::SetInstance(nullptr);
    Modules::General::QbActivity::ResetForTests();
    Modules::General::NativeBridge::SetCurrent(nullptr);
}

}  // namespace
