/*
 * Checks the smaller parts around the ad manager one at a time: the analytics tracker with its
 * counters, the daily cross-promotion count, two timers and the service that reports the player's
 * level. Time is handed in as step lengths or through a lambda, so the exact boundaries can be hit
 * without waiting. The analytics tests install a global hub whose processor records each event as
 * a string, and they compare those strings.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ads/editor/SimpleTimer.h"
#include "ads/manager/AdvertisingManager.h"
#include "ads/manager/InactivityTimer.h"
#include "ads/testdata/AdsNecessaryInfoServiceImplementation.h"
#include "ads/testdata/DefaultAdvertisingTestData.h"
#include "ads/tracker/AdAnalyticsTracker.h"
#include "core/runtime/Scheduler.h"
#include "core/system/Clock.h"
#include "engine/os/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "tests/ads/ScriptedNetwork.h"
#include "tests/analytics/AnalyticsTestSupport.h"

namespace {

using namespace ads_test;
using Result = AdActionResultType;

// Analytics reach a recording processor; a fresh data folder and preference store.
class AdsAnalyticsTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so processor and bound already exist when the hub
    // is made from them.
    AdsAnalyticsTest() {
        *bound = true;
        Modules::Analytics::AnalyticsManager::SetInstance(analytics_test::MakeHub(processor, bound));
    }
    // Cuts a recorded call down to its event name. The search for a space starts at index 6, just
    // past "event ", so "event max_video_show ad_counter=1" becomes "event max_video_show"; a call
    // without a second space is kept whole.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const std::string& call : processor->Calls()) names.push_back(call.substr(0, call.find(' ', 6)));
        return names;
    }
    // Declared first, so it is set up before the other members and torn down after them.
    analytics_test::ScopedAnalyticsState state;
    std::shared_ptr<analytics_test::RecordingProcessor> processor = std::make_shared<analytics_test::RecordingProcessor>();
    std::shared_ptr<bool> bound = std::make_shared<bool>(false);
    loom::LogCapture log;
};

TEST_F(AdsAnalyticsTest, TrackerNamesKindsCountsAttemptsAndSendsOnlyShowClickImpressionForBanners) {
    bool marketing = false;
    AdAnalyticsTracker tracker([&] { return marketing; });
    ScriptedNetwork net("max");
    EXPECT_EQ(AdAnalyticsTracker::KindWord(AdModule::Banner), "banner");
    EXPECT_EQ(AdAnalyticsTracker::KindWord(AdModule::Interstitial), "interstitial");
    EXPECT_EQ(AdAnalyticsTracker::KindWord(AdModule::RewardedVideo), "video");
    // A value without a word of its own gives an empty optional instead of a made-up name or an
    // exception.
    EXPECT_EQ(AdAnalyticsTracker::KindWord(static_cast<AdModule>(8)), std::nullopt);

    // Twelve calls go in and eight events come out: the request, respond, expire and availability
    // check calls for the banner leave no trace.
    for (AdModule module : {AdModule::Banner, AdModule::RewardedVideo}) {
        tracker.SendAdRequested(net, module, "u");
        tracker.SendAdRespond(net, module, 1, Result::Success, "", "u");
        tracker.SendAdExpire(net, module, 1, "u");
        tracker.SendAdAvailabilityCheck(net, module, true, "Default", "");
        tracker.SendAdShow(net, module, Result::Error, 1, "e", "u", "Default");
        tracker.SendAdClick(net, module, "u", "Default");
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"event max_banner_show", "event max_banner_click",
                                                 "event max_video_request", "event max_video_answer",
                                                 "event max_video_expire", "event max_video_availability_check",
                                                 "event max_video_show", "event max_video_click"}));
    // The indexes follow the list above: 0 is the banner show, 2 the video request and 6 the video
    // show.
    const auto calls = processor->Calls();
    EXPECT_NE(calls[0].find("ad_counter=0"), std::string::npos);  // banners have no counter
    EXPECT_NE(calls[2].find("ad_counter=1"), std::string::npos);
    EXPECT_NE(calls[6].find("ad_counter=1"), std::string::npos);
    EXPECT_EQ(tracker.WatchedRewardVideoCounter(), 2);  // an Error show still counts
    // No interstitial was shown, so this is the starting value, 1. The single rewarded show above
    // moved its counter from 1 to 2.
    EXPECT_EQ(tracker.WatchedInterstitialCounter(), 1);

    // With the marketing flag on a show also counts for the marketing events.
    processor->calls.clear();
    // The tracker was given a lambda over this variable, so the change reaches it without building
    // a new one.
    marketing = true;
    tracker.SendAdShow(net, AdModule::RewardedVideo, Result::Success, 1, "", "u", "Default");
    EXPECT_GT(processor->Calls().size(), 1u);
    EXPECT_EQ(tracker.WatchedRewardVideoCounter(), 3);

    // A revenue that is not a number is dropped with a line.
    processor->calls.clear();
    tracker.SendImpressionDataReceive(net, AdModule::Banner, "{}", "u", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(processor->Calls().empty());
    EXPECT_TRUE(log.Contains("revenue is not a finite number"));
    // The other arguments are the same as in the dropped call, so the revenue alone decides
    // whether the event is sent.
    tracker.SendImpressionDataReceive(net, AdModule::Banner, "{}", "u", 0.5f);
    EXPECT_FALSE(processor->Calls().empty());
}

TEST_F(AdsAnalyticsTest, CrossPromotionDailyCountKeepsForADayAndResetsAfter) {
    const std::int64_t T = 3'000'000'000;  // past the 32-bit range of seconds
    std::int64_t now = T;
    AdControllerContext context;
    // Reads now by reference, so each case can move the time after the controller has been built.
    context.unixSeconds = [&] { return now; };
    auto controller = std::make_shared<CrossPromoController>(context);
    CrossPromoController::SetFirstInterstitialShownDataInSeconds(T);
    // The window includes its last second: exactly 86400 seconds after T the count of 2 is kept,
    // and one second later it goes back to 0.
    struct Case {
        std::int64_t at;
        std::int32_t count;
    } cases[] = {{T + 86400, 2}, {T + 86401, 0}};
    for (const Case& c : cases) {
        // These setters are static and their values outlast a case, so the count is put back to 2
        // before each update.
        CrossPromoController::SetCountInterstitialShownPerDay(2);
        now = c.at;
        controller->UpdateInterstitialDailyData();
        EXPECT_EQ(CrossPromoController::CountInterstitialShownPerDay(), c.count) << c.at - T;
    }
    // The reset clears the count only; the stored time of the first show stays at T.
    EXPECT_EQ(CrossPromoController::FirstInterstitialShownDataInSeconds(), T);
}

TEST(InactivityTimer, HeldFrozenAndTickingAtMostOnceAFrame) {
    loom::TestDriver driver;
    auto* object = loom::SceneObject::Create("timer");
    auto* timer = object->AddComponent<InactivityTimer>();
    int ticks = 0;
    bool condition = true;
    timer->OnUpdateInactivityTimer() += [&] { ++ticks; };
    timer->SetUpdateTimerCondition([&] { return condition; });
    // Being held sets the time back to 0, while a false condition merely freezes it, as at 3.5.
    // Crossing 1.0 ticks once at 1.1. The jump from 0 to 3.0 passes three whole seconds but still
    // gives one tick, and the next one comes at 4.0, not at 3.5.
    struct Step {
        bool held;
        bool condition;
        float delta;
        float time;
        int ticks;
    } steps[] = {
        {false, true, 0.6f, 0.6f, 0}, {false, true, 0.5f, 1.1f, 1},  {true, true, 0.5f, 0.0f, 1},
        {true, true, 5.0f, 0.0f, 1},  {false, false, 5.0f, 0.0f, 1}, {false, true, 3.0f, 3.0f, 2},
        {false, true, 0.5f, 3.5f, 2}, {false, false, 9.f, 3.5f, 2},  {false, true, 0.5f, 4.0f, 3},
    };
    for (const Step& s : steps) {
        condition = s.condition;
        // The held state and the step length are passed in directly, so no real input or frame
        // time plays a part.
        timer->Step(s.held, s.delta);
        EXPECT_FLOAT_EQ(timer->InactivityTime(), s.time);
        EXPECT_EQ(ticks, s.ticks);
    }
}

TEST(SimpleTimer, CallsBackOnceWhenTheCountdownRunsOutExactlyOrPast) {
    struct Case {
        float duration;
        std::vector<float> steps;
        std::vector<int> calledAfter;  // callback count after each step
    } cases[] = {
        {1.0f, {0.4f, 0.4f, 0.4f, 0.4f}, {0, 0, 1, 1}},
        {1.0f, {0.5f, 0.5f, 0.5f}, {0, 1, 1}},  // lands on 0: ends and calls back
        {0.0f, {0.5f}, {1}},                    // about zero: at once
    };
    for (const Case& c : cases) {
        int called = 0;
        // Counts calls instead of setting a flag, so a second callback in the steps after the end
        // would show.
        SimpleTimer timer(c.duration, [&] { ++called; });
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            timer.CustomUpdate(c.steps[i]);
            EXPECT_EQ(called, c.calledAfter[i]) << c.duration << " step " << i;
        }
        // The rest is held at zero: three steps of 0.4 overrun 1.0 by about 0.2, yet exactly 0 is
        // reported, which is why plain equality works on a float here.
        EXPECT_EQ(timer.RemainingTime(), 0.0f);
    }
}

// Statistics with a level the test sets.
class FakeStatistics : public Abs::IStatisticsManager {
public:
    CurrentLevelChangedEvent& OnCurrentLevelChanged() override { return changed; }
    bool IsVibrationEnabled() const override { return false; }
    void SetIsVibrationEnabled(bool) override {}
    bool IsMusicEnabled() const override { return false; }
    void SetIsMusicEnabled(bool) override {}
    bool IsSoundEnabled() const override { return false; }
    void SetIsSoundEnabled(bool) override {}
    std::int32_t CurrentLevelNumber() const override { return level; }
    // Stores the value without raising changed; a test that wants the event has to fire it itself.
    void SetCurrentLevelNumber(std::int32_t value) override { level = value; }
    std::int32_t CurrentKeysCount() const override { return 0; }
    void SetCurrentKeysCount(std::int32_t) override {}
    std::int32_t CurrentStarsCount() const override { return 0; }
    void SetCurrentStarsCount(std::int32_t) override {}
    std::int32_t SoftCurrency() const override { return 0; }
    void SetSoftCurrency(std::int32_t) override {}
    std::string CountryCode() const override { return {}; }
    void SetCountryCode(const std::string&) override {}
    bool IsLocatedInChina() const override { return false; }
    CurrentLevelChangedEvent changed;
    std::int32_t level = 7;
};

TEST(AdsNecessaryInfo, LevelFromStatisticsAndItsEventOnlyAfterTheFirstRead) {
    AdsNecessaryInfoServiceImplementation none([] { return nullptr; });
    // Without statistics the level is -1, which cannot be mistaken for the level 0.
    EXPECT_EQ(none.CurrentPlayerLevel(), -1);
    EXPECT_FALSE(none.IsPersonalDataDeleted());

    auto statistics = std::make_shared<FakeStatistics>();
    // The statistics come through a function, so the service can be built before it has looked at
    // them.
    AdsNecessaryInfoServiceImplementation info([statistics] { return statistics; });
    std::vector<std::int32_t> levels;
    info.OnPlayerLevelUpdate() += [&](std::int32_t level) { levels.push_back(level); };
    statistics->changed(8);
    EXPECT_TRUE(levels.empty());  // nothing read yet
    // This read does two things: it returns the 7 set in the fake, and from here on the service
    // listens to the level event.
    EXPECT_EQ(info.CurrentPlayerLevel(), 7);
    statistics->level = 9;
    statistics->changed(8);
    EXPECT_EQ(levels, std::vector<std::int32_t>{9});  // read again, not the carried value
}

}  // namespace
