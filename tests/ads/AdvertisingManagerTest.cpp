/*
 * Drives an ad manager through complete requests. A test asks for an ad, plays the network's part
 * by invoking its notices, pumps the scheduler, and then compares the recorded answers, events and
 * analytics. Notices take effect when the scheduler is updated, so a check placed before Pump
 * shows that nothing ran early. The ad delays and the show guard follow a manual clock, which lets
 * the tests stop one second before a limit and then step onto it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdvertisingManagerSettings.h"
#include "ads/manager/AdvertisingManager.h"
#include "ads/testdata/DefaultAdvertisingTestData.h"
#include "core/contracts/advertising/ChangeSoundStateEvent.h"
#include "core/ioc/EventDispatcher.h"
#include "core/ioc/ServiceContainer.h"
#include "core/ioc/ServiceFluentDescriptor.h"
#include "core/runtime/Scheduler.h"
#include "core/system/Clock.h"
#include "engine/os/Log.h"
#include "tests/ads/ScriptedNetwork.h"
#include "tests/analytics/AnalyticsTestSupport.h"

namespace {

using namespace ads_test;
using Modules::General::ManualClock;
using Modules::General::Scheduler;
using Result = AdActionResultType;

// A started manager over scripted networks, a manual clock and a scheduler the test pumps. The
// analytics events reach a recording processor.
class AdvertisingManagerTest : public ::testing::Test {
protected:
    // Analytics go through a global hub, so the recording one is installed before a test starts
    // its manager.
    AdvertisingManagerTest() {
        *bound = true;
        Modules::Analytics::AnalyticsManager::SetInstance(analytics_test::MakeHub(processor, bound));
    }

    // Clock, scheduler and handlers are attached before Initialize, so a status reported during
    // the start is not missed. Each call replaces the manager but leaves the recorded statuses and
    // events alone; a test that calls it repeatedly clears them itself.
    void Start(std::vector<std::shared_ptr<ScriptedNetwork>> list) {
        networks = std::move(list);
        manager = std::make_shared<AdvertisingManager>();
        manager->SetClock(&clock);
        manager->SetMainThreadScheduler(scheduler);
        // Reads the member on each call, so a test can go offline or come back after the start.
        manager->SetOfflineCheck([this] { return offline; });
        // With this off, the test itself reports moves to and from the background.
        manager->SetFollowApplicationState(false);
        manager->OnInitialized() += [this](InitializationStatus status) { statuses.push_back(status); };
        manager->OnAdShow() += [this](AdModule module, Result result) {
            events.push_back("show " + Abs::ToString(module) + " " + Abs::ToString(result));
            threads.push_back(std::this_thread::get_id());
        };
        manager->OnAdHide() += [this](AdModule module, Result result) {
            events.push_back("hide " + Abs::ToString(module) + " " + Abs::ToString(result));
            threads.push_back(std::this_thread::get_id());
        };
        std::vector<std::shared_ptr<Abs::IAdvertisingService>> services(networks.begin(), networks.end());
        manager->Initialize(services, info, {testData}, {}, {});
        Pump();
    }
    // Several rounds give work that is queued during one update a chance to run in a later one.
    // The steps are zero because the tests move time through the manual clock.
    void Pump() {
        for (int i = 0; i < 3; ++i) scheduler->Update(0.0f, 0.0f);
    }
    // Shows a rewarded video and records every answer of its callback.
    void ShowRewarded() {
        manager->TryShowAdByModule(AdModule::RewardedVideo, "Default", [this](Result result) {
            // Appends instead of overwriting, so a request that is answered twice shows up as a
            // longer list.
            answers.push_back(result);
            threads.push_back(std::this_thread::get_id());
        });
    }
    // Matches a fragment anywhere in the recorded text, so one string can pin down an event name
    // together with its parameters.
    std::size_t CountCalls(const std::string& fragment) const {
        auto calls = processor->Calls();
        return static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
            return call.find(fragment) != std::string::npos;
        }));
    }

    analytics_test::ScopedAnalyticsState state;
    std::shared_ptr<analytics_test::RecordingProcessor> processor = std::make_shared<analytics_test::RecordingProcessor>();
    std::shared_ptr<bool> bound = std::make_shared<bool>(false);
    loom::LogCapture log;
    ManualClock clock;
    std::shared_ptr<Scheduler> scheduler = std::make_shared<Scheduler>(false);
    std::shared_ptr<FakeNecessaryInfo> info = std::make_shared<FakeNecessaryInfo>();
    std::shared_ptr<DefaultAdvertisingTestData> testData = std::make_shared<DefaultAdvertisingTestData>();
    bool offline = false;
    std::vector<std::shared_ptr<ScriptedNetwork>> networks;
    std::vector<InitializationStatus> statuses;
    std::vector<std::string> events;
    std::vector<Result> answers;
    // Each callback adds its thread id, so a test can prove that none of them ran on the network's
    // thread.
    std::vector<std::thread::id> threads;
    // Declared last and so released first, while the clock it was given by address and the members
    // its handlers reach through this still exist.
    std::shared_ptr<AdvertisingManager> manager;
};

TEST_F(AdvertisingManagerTest, StartKeepsSupportedNetworksAndReportsOneStatus) {
    // Skipped does not spoil a Success, but one Failed makes the overall status Failed even though
    // the other network stays usable. With no supported network at all the status is None.
    struct Case {
        std::vector<InitializationStatus> reports;
        InitializationStatus overall;
        std::size_t usable;
    } cases[] = {
        {{}, InitializationStatus::None, 0},
        {{InitializationStatus::Success, InitializationStatus::Skipped}, InitializationStatus::Success, 1},
        {{InitializationStatus::Warning}, InitializationStatus::Success, 0},  // Warning: not used for ads
        {{InitializationStatus::Success, InitializationStatus::Failed}, InitializationStatus::Failed, 1},
    };
    for (const Case& c : cases) {
        // Start only appends, so without this the list would also hold the statuses of earlier
        // cases.
        statuses.clear();
        std::vector<std::shared_ptr<ScriptedNetwork>> list;
        for (InitializationStatus report : c.reports) list.push_back(std::make_shared<ScriptedNetwork>("net", report));
        // Added to every case, the empty one included: a network the platform does not support
        // must be neither started nor counted.
        auto unsupported = std::make_shared<ScriptedNetwork>("off");
        unsupported->supported = false;
        list.push_back(unsupported);
        Start(list);
        EXPECT_EQ(statuses, std::vector<InitializationStatus>{c.overall});
        EXPECT_EQ(unsupported->starts, 0);
        EXPECT_EQ(manager->RewardedVideo().AdvertisingServiceInfos().size(), c.usable);
    }
}

TEST_F(AdvertisingManagerTest, RefusalsAnswerAtOnceWithoutAskingTheNetwork) {
    // Before the start nothing is available.
    auto early = std::make_shared<AdvertisingManager>();
    std::vector<Result> earlyAnswers;
    EXPECT_FALSE(early->IsAdModuleByPlacementAvailable(AdModule::RewardedVideo, "Default", nullptr));
    // This manager was never started and nothing is pumped, so the refusal has to arrive inside
    // the call itself.
    early->TryShowAdByModule(AdModule::RewardedVideo, "Default", [&](Result r) { earlyAnswers.push_back(r); });
    EXPECT_EQ(earlyAnswers, std::vector<Result>{Result::NotAvailable});

    Start({std::make_shared<ScriptedNetwork>("max")});
    auto& net = *networks[0];
    // No video loaded, after a load error E: the check names the error.
    net.rewarded->Invoke_OnAdRespond(10, Result::Error, "E", "unit", "net");
    Pump();
    ShowRewarded();
    EXPECT_EQ(answers, std::vector<Result>{Result::NotAvailable});
    // The controller names the kind's last load error.
    manager->RewardedVideo().ShowVideo("Box", nullptr);
    // Asking the controller skips the manager's own check, so the text lacks the BlockedBy_
    // prefix. Matching on placement=Box keeps the earlier Default request out of the count.
    EXPECT_EQ(CountCalls("max_video_availability_check ad_availability_status=False,session_id=,placement=Box,"
                         "error_description=NoAdAvailable_E"), 1u);
    // An interstitial whose rules hold but whose ad is missing is reported as blocked, with the error.
    net.interstitial->Invoke_OnAdRespond(10, Result::Error, "F", "unit", "net");
    Pump();
    manager->TryShowAdByModule(AdModule::Interstitial, "Default", nullptr);
    // The video failed with E and the interstitial with F; finding F here shows that the last
    // error is kept per kind.
    EXPECT_EQ(CountCalls("max_interstitial_availability_check ad_availability_status=False,session_id=,"
                         "placement=Default,error_description=BlockedBy_NoAdAvailable_F"), 1u);

    // Offline with no video: NoInternet.
    offline = true;
    answers.clear();
    ShowRewarded();
    // The same request gave NotAvailable while online, so being offline takes precedence over the
    // missing ad as the reason.
    EXPECT_EQ(answers, std::vector<Result>{Result::NoInternet});
    offline = false;

    // During an interstitial every full-screen request is refused and no network is asked.
    net.interstitial->ready = true;
    // Both kinds have an ad ready, so the refusal below cannot be put down to a missing video.
    net.rewarded->ready = true;
    manager->TryShowAdByModule(AdModule::Interstitial, "Default", nullptr);
    // No notice has come from the network yet: the interstitial counts as showing from the moment
    // it is requested. The test stops here if it was not, since the rest depends on it.
    ASSERT_EQ(net.interstitial->shows.size(), 1u);
    answers.clear();
    ShowRewarded();
    EXPECT_EQ(answers, std::vector<Result>{Result::NotAvailable});
    EXPECT_TRUE(net.rewarded->shows.empty());
    EXPECT_FALSE(manager->IsAdModuleByPlacementAvailable(AdModule::RewardedVideo, "Default", nullptr));
}

TEST_F(AdvertisingManagerTest, OfflineWithAVideoLoadedShowsItWithoutABlockedReport) {
    Start({std::make_shared<ScriptedNetwork>("max")});
    networks[0]->rewarded->ready = true;
    offline = true;
    ShowRewarded();
    EXPECT_EQ(networks[0]->rewarded->shows, std::vector<std::string>{"Default"});
    EXPECT_EQ(CountCalls("BlockedBy_"), 0u);
    // The request was passed on and stays pending; its answer has to wait for a notice from the
    // network.
    EXPECT_TRUE(answers.empty());
}

TEST_F(AdvertisingManagerTest, ForeignThreadNoticesAnswerOnceOnTheMainThread) {
    Start({std::make_shared<ScriptedNetwork>("max")});
    auto& rewarded = *networks[0]->rewarded;
    rewarded.ready = true;
    const auto mainThread = std::this_thread::get_id();
    // Each case gives the notices in the order the network sends them, the answers the caller
    // should get and the events that listeners should see.
    struct Case {
        const char* name;
        std::function<void(ScriptedRewarded&)> notices;
        std::vector<Result> answers;
        std::vector<std::string> events;
    } cases[] = {
        {"show then hide",
         [](ScriptedRewarded& r) {
             // A successful show does not answer the caller. The callback waits for the hide and
             // takes that result.
             r.Invoke_OnAdShow(Result::Success, 1, "", "");
             r.Invoke_OnAdHide(Result::Success, "", "");
         },
         {Result::Success},
         {"show RewardedVideo Success", "hide RewardedVideo Success"}},
        {"hide before show",
         [](ScriptedRewarded& r) {
             // The hide closes the request, so the show behind it finds nothing open: it brings no
             // second answer and no show event.
             r.Invoke_OnAdHide(Result::Skip, "", "");
             r.Invoke_OnAdShow(Result::Success, 1, "", "");
         },
         {Result::Skip},
         {"hide RewardedVideo Skip"}},
        {"two hides",
         [](ScriptedRewarded& r) {
             r.Invoke_OnAdShow(Result::Success, 1, "", "");
             r.Invoke_OnAdHide(Result::Success, "", "");
             // The first hide has already ended the request, so this Skip neither replaces the
             // Success nor raises another event.
             r.Invoke_OnAdHide(Result::Skip, "", "");
         },
         {Result::Success},
         {"show RewardedVideo Success", "hide RewardedVideo Success"}},
        {"show error then hide",
         [](ScriptedRewarded& r) {
             // A failed show ends the request by itself. The hide after it would report Success,
             // but the caller has already been told Error.
             r.Invoke_OnAdShow(Result::Error, 1, "no fill", "");
             r.Invoke_OnAdHide(Result::Success, "", "");
         },
         {Result::Error},
         {"show RewardedVideo Error"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lists are emptied and the manager kept, so each case also shows that the one before
        // left it ready for a new request.
        answers.clear();
        events.clear();
        threads.clear();
        ShowRewarded();
        FromForeignThread([&] { c.notices(rewarded); });
        EXPECT_TRUE(answers.empty());  // nothing runs on the network's thread
        Pump();
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(events, c.events);
        for (auto id : threads) EXPECT_EQ(id, mainThread);
        // Every one of these sequences has to release the full-screen state, or later full-screen
        // requests would be refused.
        EXPECT_FALSE(manager->IsFullScreenAdShowing());
        // A notice after the kind went idle only reaches analytics.
        FromForeignThread([&] { rewarded.Invoke_OnAdHide(Result::Success, "", ""); });
        Pump();
        EXPECT_EQ(answers, c.answers);
        clock.Advance(std::chrono::seconds(31));
    }
}

TEST_F(AdvertisingManagerTest, NoticeOfAnotherUnitLeavesTheRequestPending) {
    Start({std::make_shared<ScriptedNetwork>("max")});
    auto& rewarded = *networks[0]->rewarded;
    // The load notice names unit-1, and that is the unit whose notices count for the request made
    // below.
    rewarded.Invoke_OnAdRespond(5, Result::Success, "", "unit-1", "net");
    Pump();
    rewarded.ready = true;
    ShowRewarded();
    FromForeignThread([&] { rewarded.Invoke_OnAdHide(Result::Success, "", "unit-2"); });
    Pump();
    EXPECT_TRUE(answers.empty());
    // The hide for unit-2 was delivered and pumped, yet the ad still counts as showing; closing
    // here would answer the caller while its own ad is open.
    EXPECT_TRUE(manager->IsFullScreenAdShowing());
    rewarded.Invoke_OnAdHide(Result::Skip, "", "unit-1");
    Pump();
    EXPECT_EQ(answers, std::vector<Result>{Result::Skip});
}

TEST_F(AdvertisingManagerTest, ShowGuardClosesAShowThatNeverEnds) {
    Start({std::make_shared<ScriptedNetwork>("max")});
    auto& rewarded = *networks[0]->rewarded;
    rewarded.ready = true;
    // The result the guard reports when it has to close the show in place of the network.
    rewarded.guardResult = Result::Success;
    ShowRewarded();
    clock.Advance(std::chrono::seconds(100));
    rewarded.Invoke_OnAdShow(Result::Success, 1, "", "");  // restarts the guard
    Pump();
    // Now 119 seconds after the show notice and 219 after the request. The guard lasts 120
    // seconds, so without the restart at 100 it would have ended the show already.
    clock.Advance(std::chrono::seconds(119));
    Pump();
    EXPECT_TRUE(answers.empty());
    // Reaches 120 seconds since the show notice; the limit itself counts as expired.
    clock.Advance(std::chrono::seconds(1));
    Pump();
    EXPECT_EQ(answers, std::vector<Result>{Result::Success});
    // The guard closes the show as the network would: listeners get a hide event as well, so
    // whatever waits for one is not left hanging.
    EXPECT_EQ(events, (std::vector<std::string>{"show RewardedVideo Success", "hide RewardedVideo Success"}));
    EXPECT_FALSE(manager->IsFullScreenAdShowing());
    EXPECT_EQ(log.Count(loom::LogLevel::Warning, "no notice from the network"), 1u);
    // The real close arrives later: no second answer.
    rewarded.Invoke_OnAdHide(Result::Skip, "", "");
    Pump();
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(AdvertisingManagerTest, InterstitialWaitsThirtySecondsAfterAFullScreenCloseButNotAtLaunch) {
    Start({std::make_shared<ScriptedNetwork>("max")});
    auto& net = *networks[0];
    net.interstitial->ready = true;
    net.rewarded->ready = true;
    // No full-screen ad has closed yet, so there is nothing to wait for.
    EXPECT_TRUE(manager->IsInterstitialDelayEnded());
    EXPECT_TRUE(manager->IsAdModuleByPlacementAvailable(AdModule::Interstitial, "Default", nullptr));

    ShowRewarded();
    // Closing a rewarded video starts the wait for interstitials as well. The hide alone does it,
    // with no show notice before it.
    net.rewarded->Invoke_OnAdHide(Result::Skip, "", "");
    Pump();
    std::vector<Result> interstitialAnswers;
    // One second short of the 30 that the test data has as its default delay between
    // interstitials, so the request is refused and the network is not asked.
    clock.Advance(std::chrono::seconds(29));
    manager->TryShowAdByModule(AdModule::Interstitial, "Default", [&](Result r) { interstitialAnswers.push_back(r); });
    EXPECT_EQ(interstitialAnswers, std::vector<Result>{Result::NotAvailable});
    EXPECT_TRUE(net.interstitial->shows.empty());
    // Exactly 30 seconds after the close is enough; the limit is inclusive.
    clock.Advance(std::chrono::seconds(1));
    manager->TryShowAdByModule(AdModule::Interstitial, "Default", [&](Result r) { interstitialAnswers.push_back(r); });
    EXPECT_EQ(net.interstitial->shows, std::vector<std::string>{"Default"});
    net.interstitial->Invoke_OnAdShow(Result::Success, 1, "", "");
    Pump();
    // The show notice raises this count, with no hide needed.
    EXPECT_EQ(manager->InterstitialTimesShown(), 1);
}

TEST_F(AdvertisingManagerTest, BannerRequestIsAnsweredOnceWithTheNetworksShowResult) {
    Start({std::make_shared<ScriptedNetwork>("max")});
    auto& banner = *networks[0]->banner;
    banner.ready = true;
    std::vector<Result> bannerAnswers;
    manager->TryShowAdByModule(AdModule::Banner, "Default", [&](Result r) { bannerAnswers.push_back(r); });
    EXPECT_EQ(banner.shows, std::vector<std::string>{"Default"});
    // The network has been asked but has not reported, so the callback is still waiting.
    EXPECT_TRUE(bannerAnswers.empty());
    FromForeignThread([&] { banner.Invoke_OnAdShow(Result::Success, 0, "", ""); });
    Pump();
    // A banner is answered by its show notice, unlike a full-screen ad, whose successful show
    // leaves the caller waiting for the hide.
    EXPECT_EQ(bannerAnswers, std::vector<Result>{Result::Success});

    // A lock hides it until the last equal reason goes.
    manager->LockAd(AdModule::Banner, "popup");
    // Equal reasons are counted: the second lock hides nothing more, so hides stays at 1, but it
    // takes a second unlock to undo it.
    manager->LockAd(AdModule::Banner, "popup");
    EXPECT_EQ(banner.hides, 1);
    manager->UnlockAd(AdModule::Banner, "popup");
    EXPECT_EQ(banner.shows.size(), 1u);
    manager->UnlockAd(AdModule::Banner, "popup");
    // With both locks gone the banner is shown again by the manager, without a new request from
    // the caller.
    EXPECT_EQ(banner.shows.size(), 2u);
    manager->UnlockAd(AdModule::Banner, "never locked");  // nothing
    EXPECT_EQ(banner.shows.size(), 2u);
    manager->LockAd(AdModule::None, "nothing");  // no list: ignored with a line
    EXPECT_TRUE(log.Contains("has no lock list"));
}

TEST_F(AdvertisingManagerTest, HidingAFullScreenKindAnswersErrorWithoutThrowing) {
    Start({std::make_shared<ScriptedNetwork>("max")});
    networks[0]->rewarded->ready = true;
    ShowRewarded();
    std::vector<Result> hideAnswers;
    // The hide request has a callback of its own. The failure is logged and answered there as
    // Error, and the show that is still open is not touched.
    EXPECT_NO_THROW(manager->TryHideAdByModule(AdModule::RewardedVideo, [&](Result r) { hideAnswers.push_back(r); }));
    EXPECT_EQ(hideAnswers, std::vector<Result>{Result::Error});
    EXPECT_TRUE(log.Contains("HideRewardedVideo method for IRewardedVideo not implemented"));
    // The show's own callback still comes with the network's close.
    networks[0]->rewarded->Invoke_OnAdHide(Result::Success, "", "");
    Pump();
    EXPECT_EQ(answers, std::vector<Result>{Result::Success});
}

// Cross-promotion test data the test sets.
class CrossPromoData final : public Abs::ICrossPromoAdvertisingAbTestData {
public:
    std::int32_t xPromoIntersititalPresentationOffset() const override { return offset; }
    void SetxPromoIntersititalPresentationOffset(std::int32_t value) override { offset = value; }
    std::int32_t xPromoInterstitialMaxPerDay() const override { return 10; }
    void SetxPromoInterstitialMaxPerDay(std::int32_t) override {}
    // Shows are counted from this number, so with 3 the counts 0 and 1 are refused whatever the
    // offset is.
    std::int32_t xPromoFirstInterstitialShowNumber() const override { return 3; }
    void SetxPromoFirstInterstitialShowNumber(std::int32_t) override {}
    // A test may change it between two checks; the rule reads it again each time.
    std::int32_t offset = 2;
};

TEST_F(AdvertisingManagerTest, PresentationOffsetCountsFromTheFirstShowNumber) {
    auto crossPromo = std::make_shared<CrossPromoData>();
    // Set up by hand instead of through Start, because the cross-promotion data has to be passed
    // to Initialize as well.
    networks = {std::make_shared<ScriptedNetwork>("max")};
    manager = std::make_shared<AdvertisingManager>();
    manager->SetClock(&clock);
    manager->SetMainThreadScheduler(scheduler);
    manager->SetOfflineCheck([] { return false; });
    manager->SetFollowApplicationState(false);
    manager->Initialize({networks[0]}, info, {testData, crossPromo}, {}, {});
    Pump();
    // The rule is taken out and asked alone, so the delay and the other interstitial rules cannot
    // affect its answer.
    auto offset = manager->Parameters().GetAdAvailabilityParameter(AdModule::Interstitial, "CrossPromoPresentationOffset");
    auto& interstitial = *networks[0]->interstitial;
    interstitial.ready = true;
    // Counts 0 to 4: n = count + 1 - 3.
    const bool withOffset2[] = {false, false, true, false, true};
    // Counts 2, 3 and 4 give n = 0, 1 and 2. Offset 2 lets every second show through, so n = 0 and
    // n = 2 pass. Offset 0 has no interval to repeat and allows n = 0 alone; it must never be used
    // as a divisor.
    const bool withOffset0[] = {false, false, true, false, false};
    for (int count = 0; count < 5; ++count) {
        ASSERT_EQ(manager->InterstitialTimesShown(), count);
        crossPromo->offset = 2;
        EXPECT_EQ(offset->IsAvailable("Default"), withOffset2[count]) << count;
        crossPromo->offset = 0;
        EXPECT_EQ(offset->IsAvailable("Default"), withOffset0[count]) << count;
        // Asked of the controller and not the manager, whose delay would refuse the next round
        // because the clock stands still here. Each round raises the count by one.
        manager->Interstitial().ShowInterstitial("Default", nullptr);
        interstitial.Invoke_OnAdShow(Result::Success, 1, "", "");
        interstitial.Invoke_OnAdHide(Result::Skip, "", "");
        Pump();
    }
}

TEST_F(AdvertisingManagerTest, ReturnFromTheBackgroundTriesOneInterstitialAtBackground) {
    Start({std::make_shared<ScriptedNetwork>("max")});
    networks[0]->interstitial->ready = true;
    // Going to the background requests nothing by itself; the return does.
    manager->OnApplicationEnteredBackground(true);
    Pump();
    EXPECT_TRUE(networks[0]->interstitial->shows.empty());
    manager->OnApplicationEnteredBackground(false);
    EXPECT_TRUE(networks[0]->interstitial->shows.empty());  // on the next update
    Pump();
    EXPECT_EQ(networks[0]->interstitial->shows, std::vector<std::string>{"Background"});
    // Nobody configured a placement of this name. It was derived from Default on first use and
    // then kept, which is why the warning below appears once.
    EXPECT_NE(manager->Placements().GetPlacement(AdModule::Interstitial, "Background"), nullptr);
    EXPECT_EQ(log.Count(loom::LogLevel::Warning, "Can't find Interstitial placement for Background"), 1u);
}

TEST_F(AdvertisingManagerTest, SoundIsMutedOnASuccessfulFullScreenShowAndUnmutedOnEveryHide) {
    Start({std::make_shared<ScriptedNetwork>("max")});
    std::vector<std::string> sound;
    // The handler writes to a local vector through a static dispatcher, so the token is needed to
    // detach it before the vector goes away.
    auto token = Modules::General::Ioc::EventDispatcher::Subscribe<Abs::ChangeSoundStateEvent>(
        [&](const std::shared_ptr<Abs::ChangeSoundStateEvent>& e) {
            sound.push_back((e->IsMuted() ? "muted " : "unmuted ") + e->Reason());
        });
    auto& rewarded = *networks[0]->rewarded;
    rewarded.ready = true;
    ShowRewarded();
    rewarded.Invoke_OnAdShow(Result::Success, 1, "", "");
    rewarded.Invoke_OnAdHide(Result::Skip, "", "");
    Pump();
    // The next rewarded video may start straight after a close; the thirty-second wait holds back
    // interstitials only.
    ShowRewarded();
    rewarded.Invoke_OnAdHide(Result::Success, "", "");  // a hide without a show still unmutes
    Pump();
    ShowRewarded();
    rewarded.Invoke_OnAdShow(Result::Error, 1, "e", "");  // a failed show neither mutes nor unmutes
    Pump();
    Modules::General::Ioc::EventDispatcher::Unsubscribe(token);
    // The first request gives the muted and unmuted pair, the second the lone unmute, and the
    // failed show nothing.
    EXPECT_EQ(sound, (std::vector<std::string>{"muted AdvertisingManager", "unmuted AdvertisingManager",
                                               "unmuted AdvertisingManager"}));
    EXPECT_EQ(answers, (std::vector<Result>{Result::Skip, Result::Success, Result::Error}));
}

TEST_F(AdvertisingManagerTest, UnknownKindsAndMissingInGameDataAnswerNoWithoutThrowing) {
    testData = nullptr;  // without in-game data the interstitial rules cannot hold
    Start({std::make_shared<ScriptedNetwork>("max")});
    networks[0]->interstitial->ready = true;
    std::vector<Result> refused;
    // The interstitial is loaded, so the refusal comes from the rules: without their data they
    // count as not met, and the caller still gets an answer.
    EXPECT_NO_THROW(manager->TryShowAdByModule(AdModule::Interstitial, "Default", [&](Result r) { refused.push_back(r); }));
    EXPECT_EQ(refused, std::vector<Result>{Result::NotAvailable});
    EXPECT_TRUE(log.Contains("Empty value for inGameAdvertisingAbTestData."));
    EXPECT_TRUE(networks[0]->interstitial->shows.empty());
    // A kind the manager has no branch for gets false and a log line, so a caller needs no
    // exception handling.
    EXPECT_FALSE(manager->IsAdModuleByPlacementAvailable(AdModule::None, "Default", nullptr));
    EXPECT_TRUE(log.Contains("None is not implemented!"));
}

TEST_F(AdvertisingManagerTest, MisconfiguredCustomPlacementFailsTheStartWithALine) {
    // The first model names a parameter that does not exist, the second a base placement that does
    // not exist. Building either spec throws, and the start has to turn that into a status.
    struct Case {
        std::shared_ptr<Abs::AdPlacementModel> model;
        const char* line;
    } cases[] = {
        {std::make_shared<Abs::AdPlacementModel>(AdModule::Banner, "B", std::vector<std::string>{"Nope"}, nullptr),
         "Nope"},
        {std::make_shared<Abs::AdPlacementModel>(AdModule::Banner, "B", "Nowhere", std::vector<std::string>{}, nullptr),
         "Banner placement with name B doesn't exist"},
    };
    for (const Case& c : cases) {
        auto settings = std::make_shared<AdvertisingManagerSettings>();
        settings->SetAdvertisingPlacements({c.model});
        Modules::General::Ioc::ServiceContainer container;
        auto registration = Modules::General::Ioc::CreateService<AdvertisingManagerSettings>(container);
        registration.SetImplementationInstance(settings);
        // The settings are registered under their interface, which lets the manager's start find
        // them in the container.
        registration.BindTo<Abs::IAdvertisingManagerSettings>(Modules::General::Ioc::ServiceBindingOptions::None);
        registration.AsSingleton();
        auto started = std::make_shared<AdvertisingManager>();
        // Shares the fixture's scheduler, so Pump also runs whatever this manager queues.
        started->SetMainThreadScheduler(scheduler);
        started->SetFollowApplicationState(false);
        std::vector<InitializationStatus> errors;
        int completions = 0;
        EXPECT_NO_THROW(started->InitializeService(
            container, [&] { ++completions; },
            [&](Modules::General::IInitializableService*, InitializationStatus s) { errors.push_back(s); }));
        Pump();
        // The error callback is called exactly once, with Failed, and the exception does not reach
        // the caller.
        EXPECT_EQ(errors, std::vector<InitializationStatus>{InitializationStatus::Failed});
        // A failed start must not report completion too, or a caller waiting for it would carry on
        // as if ads were ready.
        EXPECT_EQ(completions, 0);
        EXPECT_TRUE(log.Contains(c.line));
    }
}

}  // namespace
