/*
 * Puts the rewarded-video facade and the popup that pays coins for a video between a scripted
 * advertising manager and the game state. The facade passes the manager a callback with each
 * request; a test later fires the manager's show and hide events and that callback, then checks
 * the caller's answer and the facade's own notices. The facade and its events are reached
 * statically, so the fixture resets and unsubscribes around each test. One test uses the real
 * advertising manager over a scripted network to check the hop from a foreign thread to the main
 * one.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "ads/manager/AdvertisingManager.h"
#include "ads/testdata/DefaultAdvertisingTestData.h"
#include "core/runtime/Scheduler.h"
#include "core/system/Clock.h"
#include "engine/os/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Text.h"
#include "game/services/ApplovinAdsManager.h"
#include "screens/ads/VideoRewardPopupController.h"
#include "screens/coins/CoinsBlockUIController.h"
#include "tests/ads/ScriptedNetwork.h"
#include "tests/screens/ScreensFixture.h"

namespace {

using Modules::General::Abstraction::AdActionResultType;
using Modules::General::Abstraction::AdModule;
namespace Abs = Modules::General::Abstraction;

// An advertising manager whose availability and answers the test decides.
class FakeAdvertisingManager : public Abs::IAdvertisingManager {
public:
    // Read at the moment of each availability question, so a test can change it after the facade
    // is initialized.
    bool available = true;
    // Callbacks in the order of the requests. They stay here after being called, so a test can
    // report the same request twice.
    std::vector<ResultCallback> requests;
    // Runs parallel to requests: entry 0 is the placement of request 0.
    std::vector<std::string> placements;

    AdResultEvent& OnAdRespond() override { return respond_; }
    AdResultEvent& OnAdShow() override { return show_; }
    AdResultEvent& OnAdHide() override { return hide_; }
    AdClickEvent& OnAdClick() override { return click_; }
    InitializedEvent& OnInitialized() override { return initialized_; }
    void Initialize(const std::vector<std::shared_ptr<Abs::IAdvertisingService>>&,
                    const std::shared_ptr<Abs::IAdvertisingNecessaryInfo>&,
                    const std::vector<std::shared_ptr<Abs::IAdvertisingAbTestData>>&,
                    const std::vector<std::shared_ptr<Abs::AdAvailabilityParameter>>&,
                    const std::vector<std::shared_ptr<Abs::AdPlacementModel>>&) override {}
    // Answers nothing by itself: the request stays pending until the test calls the stored
    // callback.
    void TryShowAdByModule(AdModule, const std::string& placement, ResultCallback callback) override {
        placements.push_back(placement);
        requests.push_back(std::move(callback));
    }
    void TryHideAdByModule(AdModule, ResultCallback) override {}
    // The answer is the return value alone; the callback is dropped uncalled. Another module or
    // placement name gets a no, so the tests that expect a request also check what the facade asks
    // for.
    bool IsAdModuleByPlacementAvailable(AdModule module, const std::string& placement, AvailabilityCallback) override {
        return available && module == AdModule::RewardedVideo && placement == "Default";
    }
    std::shared_ptr<Abs::RewardedVideoPlacementSettings> GetPlacementSettings(const std::string&) override { return {}; }
    void LockAd(AdModule, const std::string&) override {}
    void UnlockAd(AdModule, const std::string&) override {}
    std::shared_ptr<Abs::IAdvertisingService> GetServiceByType(const Modules::General::Type&) override { return {}; }
    bool IsFullScreenAdShowing() const override { return false; }
    void CreateInactivityTimer(std::function<bool()>) override {}

    // The network's road of one shown video.
    void Play(std::size_t request, AdActionResultType hide) {
        // The show succeeds whatever the outcome; the hide event and the request's own callback
        // both carry the given result, in that order. The index must belong to a stored request,
        // as it is not checked.
        show_.Invoke(AdModule::RewardedVideo, AdActionResultType::Success);
        hide_.Invoke(AdModule::RewardedVideo, hide);
        requests[request](hide);
    }
    // Show and Hide raise a notice alone and leave the stored callbacks untouched.
    void Show(AdModule m, AdActionResultType r) { show_.Invoke(m, r); }
    void Hide(AdModule m, AdActionResultType r) { hide_.Invoke(m, r); }

private:
    AdResultEvent respond_, show_, hide_;
    AdClickEvent click_;
    InitializedEvent initialized_;
};

// Writes the facade's four notices as words into one list, so a test can check their order across
// events as well as their number.
class AdsFacadeTest : public ScreensFixture {
protected:
    AdsFacadeTest() {
        Zv::ApplovinAdsManager::ResetForTesting();
        // Starts with no manager to find; a test that wants one calls WithManager or sets its own
        // resolver.
        Zv::ApplovinAdsManager::SetAdvertisingManagerResolver(nullptr);
        Zv::ApplovinAdsManager::OnAdVideoStarted.Add(started_);
        Zv::ApplovinAdsManager::OnAdVideoFinished.Add(finished_);
        Zv::ApplovinAdsManager::OnBannerLoaded.Add(banner_);
        Zv::ApplovinAdsManager::OnBannerCollapsed.Add(collapsed_);
        facade_ = Zv::ApplovinAdsManager::Instance();
    }
    ~AdsFacadeTest() override {
        // The events outlive the fixture while the delegates capture this, so one left behind
        // would write into a destroyed list.
        Zv::ApplovinAdsManager::OnAdVideoStarted.Remove(started_);
        Zv::ApplovinAdsManager::OnAdVideoFinished.Remove(finished_);
        Zv::ApplovinAdsManager::OnBannerLoaded.Remove(banner_);
        Zv::ApplovinAdsManager::OnBannerCollapsed.Remove(collapsed_);
        Zv::ApplovinAdsManager::SetAdvertisingManagerResolver(nullptr);
    }

    // The resolver goes in before Initialize, which is the call that reports a missing manager.
    // The lambda holds its own share of the manager. A failed ASSERT here leaves only this method,
    // not the test that called it.
    void WithManager() {
        Zv::ApplovinAdsManager::SetAdvertisingManagerResolver([m = manager_] { return m; });
        facade_->Initialize();
        ASSERT_TRUE(facade_->HasAdvertisingManager());
    }

    std::vector<std::string> events_;
    // The delegates are members so that the destructor can give Remove the same ones the
    // constructor gave Add.
    Modules::General::Delegate<void()> started_{[this] { events_.push_back("started"); }};
    Modules::General::Delegate<void()> finished_{[this] { events_.push_back("finished"); }};
    Modules::General::Delegate<void()> banner_{[this] { events_.push_back("banner"); }};
    Modules::General::Delegate<void()> collapsed_{[this] { events_.push_back("collapsed"); }};
    std::shared_ptr<FakeAdvertisingManager> manager_ = std::make_shared<FakeAdvertisingManager>();
    Zv::ApplovinAdsManager* facade_ = nullptr;
};

// Three refused requests, one before Initialize and two after it, give two answers, because the
// last has no callback to call.
TEST_F(AdsFacadeTest, WithoutAManagerEveryRequestHearsOneNoAtOnce) {
    loom::LogCapture log;
    std::vector<bool> answers;
    EXPECT_FALSE(facade_->IsRewardedAdAvailable());  // before Initialize
    EXPECT_FALSE(facade_->ShowRewardedVideo([&](bool ok) { answers.push_back(ok); }));
    facade_->Initialize();
    // The count covers the two calls made before Initialize as well, so those must not log this
    // error themselves.
    EXPECT_EQ(log.Count(loom::LogLevel::Error, "[AdsManager] AdvertisingManager is NULL"), 1u);
    EXPECT_FALSE(facade_->IsRewardedAdAvailable());
    EXPECT_FALSE(facade_->ShowRewardedVideo([&](bool ok) { answers.push_back(ok); }));
    EXPECT_FALSE(facade_->ShowRewardedVideo(nullptr));
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_EQ(facade_->PendingRequests(), 0);
    EXPECT_TRUE(events_.empty());
}

// The advertising manager over a network that reports from its own thread, in a duplicated order: the
// screen hears one answer and one started and finished, all on the main thread.
TEST_F(AdsFacadeTest, NetworkNoticesFromAForeignThreadReachTheScreenOnceOnTheMainThread) {
    Modules::General::ManualClock clock;
    auto scheduler = std::make_shared<Modules::General::Scheduler>(false);
    auto network = std::make_shared<ads_test::ScriptedNetwork>("max");
    network->rewarded->ready = true;
    auto manager = std::make_shared<Modules::Advertising::AdvertisingManager>();
    manager->SetClock(&clock);
    manager->SetMainThreadScheduler(scheduler);
    // Tells the manager that the device is online.
    manager->SetOfflineCheck([] { return false; });
    manager->SetFollowApplicationState(false);
    manager->Initialize({network}, std::make_shared<ads_test::FakeNecessaryInfo>(),
                        {std::make_shared<Modules::Advertising::DefaultAdvertisingTestData>()}, {}, {});
    // Work meant for the main thread waits in the scheduler until this runs. Three rounds leave
    // room for work that is queued by an earlier round.
    auto pump = [&] {
        for (int i = 0; i < 3; ++i) scheduler->Update(0.0f, 0.0f);
    };
    pump();
    Zv::ApplovinAdsManager::SetAdvertisingManagerResolver([manager] { return manager; });
    facade_->Initialize();
    std::vector<std::thread::id> threads;
    Modules::General::Delegate<void()> onThread{[&] { threads.push_back(std::this_thread::get_id()); }};
    Zv::ApplovinAdsManager::OnAdVideoStarted.Add(onThread);
    std::vector<bool> answers;
    ASSERT_TRUE(facade_->IsRewardedAdAvailable());
    ASSERT_TRUE(facade_->ShowRewardedVideo([&](bool ok) {
        answers.push_back(ok);
        threads.push_back(std::this_thread::get_id());
    }));
    // Both notices come twice, and the second hide contradicts the first. The first one counts:
    // Success gives the answer true, and the later Skip must add neither a second answer nor
    // another finished.
    ads_test::FromForeignThread([&] {
        network->rewarded->Invoke_OnAdShow(AdActionResultType::Success, 3, "", "");
        network->rewarded->Invoke_OnAdShow(AdActionResultType::Success, 3, "", "");
        network->rewarded->Invoke_OnAdHide(AdActionResultType::Success, "", "");
        network->rewarded->Invoke_OnAdHide(AdActionResultType::Skip, "", "");
    });
    // The foreign thread has reported everything by now, but nothing may reach the screen before
    // the main thread pumps.
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(events_.empty());
    pump();
    // The delegate refers to local variables and the event is static, so it has to go before the
    // test ends.
    Zv::ApplovinAdsManager::OnAdVideoStarted.Remove(onThread);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(events_, (std::vector<std::string>{"started", "finished"}));
    // One id comes from the started notice and one from the answer; a duplicate let through would
    // make more.
    ASSERT_EQ(threads.size(), 2u);
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(facade_->PendingRequests(), 0);
}

TEST_F(AdsFacadeTest, UnavailableVideoAnswersNoBeforeReturningAndKeepsNothing) {
    WithManager();
    manager_->available = false;
    bool answeredBeforeReturn = false;
    int answers = 0;
    // Starts as true because the call can only overwrite it with false after returning. A callback
    // that ran later would read false, and the check of answeredBeforeReturn would fail.
    bool returned = true;
    returned = facade_->ShowRewardedVideo([&](bool ok) {
        ++answers;
        EXPECT_FALSE(ok);
        answeredBeforeReturn = returned;  // still the initial value: the call has not returned
    });
    EXPECT_FALSE(returned);
    EXPECT_TRUE(answeredBeforeReturn);
    EXPECT_EQ(answers, 1);
    // The facade turns the request down itself; the manager is never asked to show anything.
    EXPECT_TRUE(manager_->requests.empty());
    EXPECT_TRUE(events_.empty());
}

// The answers arrive in reverse order, so a facade that matched them by arrival would give the
// reward to the first caller.
TEST_F(AdsFacadeTest, EachRequestHearsItsOwnAnswerOnce) {
    WithManager();
    std::vector<bool> first, second;
    EXPECT_TRUE(facade_->ShowRewardedVideo([&](bool ok) { first.push_back(ok); }));
    EXPECT_TRUE(facade_->ShowRewardedVideo([&](bool ok) { second.push_back(ok); }));
    ASSERT_EQ(manager_->requests.size(), 2u);
    EXPECT_EQ(manager_->placements[0], "Default");
    EXPECT_EQ(facade_->PendingRequests(), 2);

    manager_->Play(1, AdActionResultType::Success);  // the second request earns the reward
    manager_->Play(0, AdActionResultType::Skip);
    // Calls the stored callback directly instead of through Play, so no show or hide goes with it
    // and the events stay at four.
    manager_->requests[0](AdActionResultType::Success);  // a repeated report changes nothing
    EXPECT_EQ(first, (std::vector<bool>{false}));
    EXPECT_EQ(second, (std::vector<bool>{true}));
    EXPECT_EQ(facade_->PendingRequests(), 0);
    EXPECT_EQ(events_, (std::vector<std::string>{"started", "finished", "started", "finished"}));
}

// Five notices make four events: the two full-screen shows add one started between them, and the
// interstitial's hide gives finished even with Skip. The banner's show counts as loaded although
// its result is Error.
TEST_F(AdsFacadeTest, RelaysShowAndHideNotices) {
    WithManager();
    manager_->Show(AdModule::Banner, AdActionResultType::Error);
    manager_->Show(AdModule::RewardedVideo, AdActionResultType::Error);
    manager_->Show(AdModule::Interstitial, AdActionResultType::Success);
    manager_->Hide(AdModule::Interstitial, AdActionResultType::Skip);
    manager_->Hide(AdModule::Banner, AdActionResultType::Success);
    EXPECT_EQ(events_, (std::vector<std::string>{"banner", "started", "finished", "collapsed"}));
    // A second subscription would double the next hide and make six events instead of five.
    facade_->Initialize();  // a later call keeps the one subscription
    manager_->Hide(AdModule::Banner, AdActionResultType::Success);
    EXPECT_EQ(events_.size(), 5u);
}

// Adds a coins block and the reward popup to the facade fixture, with a balance of 100 to count
// from.
class VideoRewardPopupTest : public AdsFacadeTest {
protected:
    VideoRewardPopupTest() {
        loom::SceneObject* blockObj = loom::Widgets::CreateElement(Root(), "CoinsBlock", {300, 100}, {200, 800});
        block_ = blockObj->AddComponent<CoinsBlockUIController>();
        sp_->SetAllCoins(100);
        loom::SceneObject* popupObj = loom::Widgets::CreateElement(Root(), "VideoReward", {800, 600});
        label_ = loom::Widgets::CreateText(popupObj, "Coins", "", 60, {300, 100}, loom::Color::Black());
        popup_ = popupObj->AddComponent<VideoRewardPopupController>();
        // Set before the first frames run: the label starts empty, and its text comes from the
        // popup.
        popup_->_coinsText = label_;
        Run(0.1);
    }

    CoinsBlockUIController* block_ = nullptr;
    loom::Text* label_ = nullptr;
    VideoRewardPopupController* popup_ = nullptr;
};

TEST_F(VideoRewardPopupTest, NoVideoClosesThePopupWithoutCoins) {
    EXPECT_EQ(label_->GetText(), "25");
    // The handle turns false once the popup is destroyed, so it can still be asked after the
    // closing, when the raw pointer could not.
    loom::Handle<VideoRewardPopupController> popup = popup_;
    popup_->ButtonPressed();
    EXPECT_TRUE(popup->IsClosing());
    Run(0.5);
    EXPECT_FALSE(popup);
    EXPECT_EQ(sp_->AllCoins(), 100);
}

TEST_F(VideoRewardPopupTest, WatchedVideoCreditsTwentyFiveCoinsWithFiveFlying) {
    // The popup was built before there was a manager; the facade is asked only when the button is
    // pressed.
    WithManager();
    loom::Handle<VideoRewardPopupController> popup = popup_;
    popup_->ButtonPressed();
    ASSERT_EQ(manager_->requests.size(), 1u);
    // The popup stays open while its request is unanswered, and begins to close with the answer.
    EXPECT_FALSE(popup->IsClosing());
    manager_->Play(0, AdActionResultType::Success);
    // 100 coins plus the 25 on the label; the credit is there at once, without waiting for the
    // flight.
    EXPECT_EQ(sp_->AllCoins(), 125);
    EXPECT_EQ(block_->LastFlightCoins(), 5);
    EXPECT_TRUE(popup->IsClosing());
    Run(0.5);
    EXPECT_FALSE(popup);
}

}  // namespace
