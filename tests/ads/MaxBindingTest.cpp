/*
 * Drives the Max advertising service against a scripted SDK and checks what it asks of the SDK,
 * what it tells its listeners and in which order. Make builds the service and subscribes the
 * recorders, Initialize starts the loads, and Settle carries the SDK's answers to the test's
 * thread, where they end up in events, records and revenues. Time moves only when a test steps the
 * scheduler, so retry delays are counted in steps and not waited for. The remaining tests look at
 * the number format of the revenue text and at the settings asset that ships with the program.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/max/MaxAdvertisingServiceImplementor.h"
#include "ads/max/MaxUtils.h"
#include "ads/max/QbMaxManager.h"
#include "ads/max/ScriptedMaxSdk.h"
#include "core/runtime/Scheduler.h"
#include "core/system/Clock.h"
#include "engine/os/Log.h"

namespace {

using namespace Modules::Max;
using Modules::General::InitializationStatus;
using Modules::General::ManualClock;
using Modules::General::Scheduler;
namespace Abs = Modules::General::Abstraction;
using Result = Abs::AdActionResultType;

// Sets no flag for the rewarded kind, so the tests depend on IsRewardedEnabled being on by
// default. The key is a distinctive text because one test searches the log for it.
QbMaxSettings RewardedOnly() {
    QbMaxSettings settings;
    settings.SdkKey = "secret-key-123";
    settings.IsBannerEnabled = false;
    settings.IsInterstitialEnabled = false;
    settings.RewardedId = "rv";
    return settings;
}

QbMaxSettings AllKinds() {
    QbMaxSettings settings = RewardedOnly();
    settings.IsBannerEnabled = settings.IsInterstitialEnabled = true;
    settings.BannerId = "bn";
    settings.InterstitialId = "is";
    return settings;
}

// A service over the scripted SDK, a scheduler the test steps and a manual clock; every notice of the
// three kinds is recorded with the thread it came on.
class MaxBindingTest : public ::testing::Test {
protected:
    // Subscribes before the caller runs Initialize, since the status and the first requested
    // notices are raised inside that call. Calling it again replaces the service but keeps the
    // SDK, the scheduler and the recorded lists, so a test that loops over cases has to clear what
    // it compares.
    void Make(std::optional<QbMaxSettings> settings) {
        service = std::make_unique<MaxAdvertisingServiceImplementor>(
            std::move(settings), MaxContext{sdk, [this] { return scheduler; }, &clock});
        service->OnServiceInitialized() += [this](Modules::General::IInitializable*, InitializationStatus status) {
            statuses.push_back(status);
        };
        // Handlers go only to the kinds this service offers; with std::nullopt as settings there
        // are none and the loop does nothing.
        for (const auto& kind : service->SupportedAdsModules()) {
            kind->OnAdRequested() += [this](Abs::IAdvertisingService*, Abs::AdModule module, const std::string& unit) {
                Note("requested " + Abs::ToString(module) + " " + unit);
            };
            kind->OnAdRespond() += [this](Abs::IAdvertisingService*, Abs::AdModule module, std::int32_t, Result result,
                                          const std::string& error, const std::string& unit, const std::string& net) {
                Note("respond " + Abs::ToString(module) + " " + Abs::ToString(result) + " " + unit + " [" + error +
                     "] " + net);
            };
            kind->OnAdShow() += [this](Abs::IAdvertisingService*, Abs::AdModule module, Result result, std::int32_t,
                                       const std::string&, const std::string& unit) {
                Note("show " + Abs::ToString(module) + " " + Abs::ToString(result) + " " + unit);
            };
            kind->OnAdHide() += [this](Abs::IAdvertisingService*, Abs::AdModule module, Result result,
                                       const std::string&, const std::string& unit) {
                Note("hide " + Abs::ToString(module) + " " + Abs::ToString(result) + " " + unit);
            };
            // Impressions go to their own lists and not through Note, so they do not show up in
            // events or threads. A record and its revenue share one index.
            kind->OnImpressionDataReceive() += [this](Abs::IAdvertisingService*, Abs::AdModule, const std::string& json,
                                                      const std::string&, float revenue) {
                records.push_back(json);
                revenues.push_back(revenue);
            };
        }
    }
    // Adds to both lists together, so threads[i] is the thread on which events[i] was raised.
    void Note(std::string line) {
        events.push_back(std::move(line));
        threads.push_back(std::this_thread::get_id());
    }
    // Lets the SDK's thread answer and the answers hop to the main thread.
    void Settle() {
        // One round is not enough: a notice handled in Update can ask the SDK for another load,
        // whose answer needs a further wait and a further Update. The step is zero seconds long,
        // so settling does not use up any retry delay. A failed ASSERT_TRUE leaves only Settle,
        // and the calling test goes on.
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(sdk->WaitIdle());
            scheduler->Update(0.0f, 0.0f);
        }
    }
    // Matches the whole recorded text, arguments included, so "LoadRewardedAd rv" does not count
    // loads of another unit.
    std::size_t Count(const std::string& call) const {
        auto calls = sdk->Recorded().calls;
        return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
    }
    void ClearEvents() {
        events.clear();
        threads.clear();
    }

    loom::LogCapture log;
    // The service gets the address of this clock, so it is declared before the service: members
    // are destroyed in reverse order and the clock outlives its user.
    ManualClock clock;
    std::shared_ptr<Scheduler> scheduler = std::make_shared<Scheduler>(false);
    std::shared_ptr<ScriptedMaxSdk> sdk = std::make_shared<ScriptedMaxSdk>();
    std::unique_ptr<MaxAdvertisingServiceImplementor> service;
    std::vector<InitializationStatus> statuses;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    std::vector<std::string> records;
    std::vector<float> revenues;
};

TEST_F(MaxBindingTest, KindsOnlyWhenEnabledWithAUnitAndStartStatuses) {
    struct Case {
        const char* name;
        std::optional<QbMaxSettings> settings;
        std::vector<Abs::AdModule> kinds;
        InitializationStatus status;
    };
    // A missing key and a missing unit act differently. Without a key the three kinds are still
    // offered and only the start fails; without a unit that kind is left out and the start
    // succeeds.
    QbMaxSettings noKey = AllKinds();
    noKey.SdkKey.clear();
    QbMaxSettings disabledBanner = AllKinds();
    disabledBanner.IsBannerEnabled = false;
    // The interstitial stays enabled here, so the empty unit alone must remove it.
    QbMaxSettings emptyInterstitial = AllKinds();
    emptyInterstitial.InterstitialId.clear();
    const std::vector<Case> cases{
        {"all", AllKinds(), {Abs::AdModule::Banner, Abs::AdModule::Interstitial, Abs::AdModule::RewardedVideo},
         InitializationStatus::Success},
        {"banner off", disabledBanner, {Abs::AdModule::Interstitial, Abs::AdModule::RewardedVideo},
         InitializationStatus::Success},
        {"no interstitial unit", emptyInterstitial, {Abs::AdModule::Banner, Abs::AdModule::RewardedVideo},
         InitializationStatus::Success},
        {"no key", noKey, {Abs::AdModule::Banner, Abs::AdModule::Interstitial, Abs::AdModule::RewardedVideo},
         InitializationStatus::Failed},
        {"no asset", std::nullopt, {}, InitializationStatus::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statuses.clear();
        Make(c.settings);
        std::vector<Abs::AdModule> kinds;
        // The module is read through EventAdsImplementor, hence the cast. Comparing whole vectors
        // also fixes the order: banner, interstitial, rewarded.
        for (const auto& kind : service->SupportedAdsModules())
            kinds.push_back(std::dynamic_pointer_cast<Modules::Advertising::EventAdsImplementor>(kind)->GetAdModule());
        EXPECT_EQ(kinds, c.kinds);
        service->Initialize();
        // Compared without Settle and as a one-element list, so the status must come during
        // Initialize and exactly once.
        EXPECT_EQ(statuses, std::vector<InitializationStatus>{c.status});
    }
    // The capture lasts for the whole test, so these lines may come from any of the cases above.
    // The key itself must not appear in any of them.
    EXPECT_TRUE(log.Contains("[MaxAdvertisingServiceImplementor] Need QbMaxSettings to init Max"));
    EXPECT_TRUE(log.Contains("no SdkKey specified in QbMaxSettings"));
    EXPECT_FALSE(log.Contains("secret-key-123"));
}

TEST_F(MaxBindingTest, InitializeReportsSuccessBeforeAnyLoadAndLoadsInOrder) {
    // The rewarded load stays unanswered for the whole test, which shows that the start does not
    // wait for an ad and that one slow unit does not hold up the others.
    ScriptedMaxSdk::UnitScript slow;
    slow.loadDelaySeconds = 30.0;
    sdk->ScriptUnit("rv", slow);
    Make(AllKinds());
    service->Initialize();
    EXPECT_EQ(statuses, std::vector<InitializationStatus>{InitializationStatus::Success});
    EXPECT_FALSE(service->Rewarded()->IsVideoAvailable());
    // Read before Settle, so these are the calls made by Initialize itself: interstitial first,
    // then rewarded, then the banner.
    const auto calls = sdk->Recorded().calls;
    // An ASSERT and not an EXPECT, because the indexing and the begin() + 2 below would run past
    // the end of a shorter list.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "LoadInterstitial is");
    EXPECT_EQ(calls[1], "LoadRewardedAd rv");
    // The banner: width and its three extras before it is created; no requested notice for it.
    EXPECT_EQ(std::vector<std::string>(calls.begin() + 2, calls.end()),
              (std::vector<std::string>{"SetBannerWidth bn 320", "SetBannerExtraParameter bn adaptive_banner=false",
                                        "SetBannerExtraParameter bn force_banner=false",
                                        "SetBannerExtraParameter bn should_stop_auto_refresh_on_ad_expand=true",
                                        "CreateBanner bn 7"}));
    EXPECT_EQ(events, (std::vector<std::string>{"requested Interstitial is", "requested RewardedVideo rv"}));
    Settle();
    EXPECT_TRUE(service->Interstitial()->IsInterstitialAvailable());
    EXPECT_TRUE(service->Banner()->IsBannerAvailable());
    EXPECT_FALSE(service->Rewarded()->IsVideoAvailable());
    for (std::thread::id thread : threads) EXPECT_EQ(thread, std::this_thread::get_id());
}

// Eight loads are needed, the first and seven retries, with gaps of 2 + 4 + 8 + 16 + 32 + 64 + 64
// = 190 seconds. The loop's limit of 200 leaves a little room and still ends the test if the
// retries stop.
TEST_F(MaxBindingTest, FailedLoadsRetryWithDoublingDelaysUpTo64SecondsAndASuccessResets) {
    ScriptedMaxSdk::UnitScript failing;
    failing.failuresBeforeFill = 7;
    failing.failureMessage = "No Fill";
    failing.failureDetail = "code 204";
    sdk->ScriptUnit("rv", failing);
    Make(RewardedOnly());
    service->Initialize();
    Settle();
    // Seconds between the loads asked of the SDK.
    std::vector<int> gaps;
    int sinceLast = 0;
    // Starts at the load made by Initialize, which has already failed by now, so the first gap is
    // measured from that failure.
    std::size_t loads = Count("LoadRewardedAd rv");
    for (int second = 0; second < 200 && loads < 8; ++second) {
        // Only this call moves time, by one second a turn. The Settle after it brings in the
        // failure of a load that has just started, so that the next delay begins in the same
        // second.
        scheduler->Update(1.0f, 1.0f);
        Settle();
        ++sinceLast;
        if (std::size_t now = Count("LoadRewardedAd rv"); now != loads) {
            loads = now;
            gaps.push_back(sinceLast);
            sinceLast = 0;
        }
    }
    EXPECT_EQ(gaps, (std::vector<int>{2, 4, 8, 16, 32, 64, 64}));
    EXPECT_TRUE(service->Rewarded()->IsVideoAvailable());
    EXPECT_EQ(service->Rewarded()->RetryAttempt(), 0);
    // The error text joins the message and the detail with " Info: ". The network name after the
    // bracket is empty for a failed load, which leaves the trailing space.
    EXPECT_NE(std::find(events.begin(), events.end(), "respond RewardedVideo Error rv [No Fill Info: code 204] "),
              events.end());
    EXPECT_EQ(events.back(), "respond RewardedVideo Success rv [] ScriptedNetwork");

    // After a success the next failure waits 2 s again.
    ScriptedMaxSdk::UnitScript noFill;
    noFill.fill = false;
    sdk->ScriptUnit("rv", noFill);
    service->Rewarded()->ShowVideo("Default");  // fails to display, loads again, fails
    Settle();
    // Counted after the reload that follows the failed display, so only the delayed retry can
    // raise the number. If the success had not reset the attempts, the wait would be 64 seconds
    // and not two.
    loads = Count("LoadRewardedAd rv");
    scheduler->Update(1.0f, 1.0f);
    Settle();
    EXPECT_EQ(Count("LoadRewardedAd rv"), loads);
    scheduler->Update(1.0f, 1.0f);
    Settle();
    EXPECT_EQ(Count("LoadRewardedAd rv"), loads + 1);
}

TEST_F(MaxBindingTest, RewardedResultIsReportedOnceWhenTheAdIsHidden) {
    ScriptedMaxSdk::UnitScript manual;
    // Keeps the scripted SDK from playing shows by itself, so the callbacks of a show are only
    // those the test delivers, in the order it picks.
    manual.playsShows = false;
    sdk->ScriptUnit("rv", manual);
    sdk->ScriptUnit("is", manual);
    Make(AllKinds());
    service->Initialize();
    Settle();
    auto& rewarded = *service->Rewarded();
    const std::string info = R"({"networkName":"N","revenue":0.5})";
    // Settles after every callback, so one is fully handled before the next arrives and events can
    // be compared between two deliveries.
    auto deliver = [&](MaxAdCallback callback, const std::string& unit = "rv") {
        sdk->Deliver(MaxAdFormat::Rewarded, callback, unit, info);
        Settle();
    };

    // Reward, then hide: nothing at the reward, one Success at the hide; late and doubled callbacks
    // (a second reward, a second hide, a reward after the hide, another unit's) change nothing.
    ClearEvents();
    rewarded.ShowVideo("Default");
    deliver(MaxAdCallback::Displayed);
    deliver(MaxAdCallback::RewardReceived);
    deliver(MaxAdCallback::RewardReceived);
    EXPECT_EQ(events, std::vector<std::string>{"show RewardedVideo Success rv"});
    // The reward is already known here although the hide notice that will report it has not been
    // raised yet.
    EXPECT_EQ(rewarded.GuardResult(), Result::Success);  // a show guard now pays
    deliver(MaxAdCallback::Hidden, "other-unit");
    deliver(MaxAdCallback::Hidden);
    deliver(MaxAdCallback::Hidden);
    deliver(MaxAdCallback::RewardReceived);
    deliver(MaxAdCallback::Displayed);
    // The order matters: the hidden ad's replacement is requested before the hide is reported, and
    // the load's answer comes last because it has to travel through the SDK's thread. The late
    // Displayed adds no second show line.
    EXPECT_EQ(events, (std::vector<std::string>{"show RewardedVideo Success rv", "requested RewardedVideo rv",
                                                "hide RewardedVideo Success rv",
                                                "respond RewardedVideo Success rv [] ScriptedNetwork"}));

    // Hidden without a reward: one Skip; a reward after it is dropped.
    Settle();
    ClearEvents();
    rewarded.ShowVideo("Default");
    // The reward of the previous show, and the one delivered after its hide, must not carry over
    // to this show.
    EXPECT_EQ(rewarded.GuardResult(), Result::Error);
    deliver(MaxAdCallback::Displayed);
    deliver(MaxAdCallback::Hidden);
    deliver(MaxAdCallback::RewardReceived);
    EXPECT_EQ(events, (std::vector<std::string>{"show RewardedVideo Success rv", "requested RewardedVideo rv",
                                                "hide RewardedVideo Skip rv",
                                                "respond RewardedVideo Success rv [] ScriptedNetwork"}));

    // A display failure loads again and reports the show's error; after a display it ends the show.
    Settle();
    ClearEvents();
    rewarded.ShowVideo("Default");
    // No Displayed comes first, so the failure is the outcome of the show itself and is reported
    // as show Error.
    sdk->Deliver(MaxAdFormat::Rewarded, MaxAdCallback::DisplayFailed, "rv", R"({"message":"M","adLoadFailureInfo":"D"})");
    Settle();
    EXPECT_EQ(events[0], "requested RewardedVideo rv");
    EXPECT_EQ(events[1], "show RewardedVideo Error rv");
    Settle();
    ClearEvents();
    rewarded.ShowVideo("Default");
    deliver(MaxAdCallback::Displayed);
    deliver(MaxAdCallback::DisplayFailed);
    deliver(MaxAdCallback::Hidden);
    // Once the ad was displayed, the failure closes the show as a Skip. Only the first three
    // notices are compared because the answer to the reload follows them.
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 3),
              (std::vector<std::string>{"show RewardedVideo Success rv", "requested RewardedVideo rv",
                                        "hide RewardedVideo Skip rv"}));

    // The interstitial always ends as a Skip; callbacks came from the SDK's thread, notices on ours.
    ClearEvents();
    service->Interstitial()->ShowInterstitial("Default");
    // Both callbacks are sent before a single Settle, so they also have to keep their order on the
    // way to the main thread.
    sdk->Deliver(MaxAdFormat::Interstitial, MaxAdCallback::Displayed, "is", info);
    sdk->Deliver(MaxAdFormat::Interstitial, MaxAdCallback::Hidden, "is", info);
    Settle();
    EXPECT_EQ(events[0], "show Interstitial Success is");
    EXPECT_EQ(events[1], "requested Interstitial is");
    EXPECT_EQ(events[2], "hide Interstitial Skip is");
    for (std::thread::id thread : threads) EXPECT_EQ(thread, std::this_thread::get_id());
}

// No Settle stands between the calls and the checks, so both notices must be raised inside
// ShowBanner and HideBanner without waiting for an SDK callback.
TEST_F(MaxBindingTest, BannerShowAndHideAreReportedAtOnce) {
    Make(AllKinds());
    service->Initialize();
    Settle();
    ClearEvents();
    service->Banner()->ShowBanner("Default");
    service->Banner()->HideBanner();
    EXPECT_EQ(events, (std::vector<std::string>{"show Banner Success bn", "hide Banner Success bn"}));
    EXPECT_EQ(Count("ShowBanner bn"), 1u);
    EXPECT_EQ(Count("HideBanner bn"), 1u);
}

TEST_F(MaxBindingTest, RevenueRecordHasTwelveTextsInOrderWithNullsAndDropsBrokenRevenue) {
    ScriptedMaxSdk::UnitScript script;
    // The two missing values must appear in the record as null, with their keys kept. They come
    // out as "id" and "waterfall_info_test_name".
    script.creativeIdentifier.reset();
    script.waterfallTestName.reset();
    script.waterfallName = "Waterfall-A";
    // A quote and a line break inside the name test the escaping of the record.
    script.networkName = "Net\"quoted\"\n";
    script.revenueJson = "0.0125";
    sdk->ScriptUnit("rv", script);
    sdk->ScriptConsent({});
    sdk->InitializeSdk();  // the configuration's country
    Make(RewardedOnly());
    service->Initialize();
    Settle();
    service->Rewarded()->ShowVideo("Box");
    Settle();
    ASSERT_EQ(records.size(), 1u);
    const std::string& record = records[0];
    EXPECT_EQ(record.rfind(R"({"ad_format":"RewardedVideo",)", 0), 0u) << record;
    // Works because none of the scripted values contains a space; a name with one in it would fail
    // this check even in compact output.
    EXPECT_EQ(record.find(' '), std::string::npos) << "written compactly: " << record;
    // ordered_json keeps the keys as they stand in the text, while the plain json type would sort
    // them and hide a wrong order.
    const auto json = nlohmann::ordered_json::parse(record);
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) {
        keys.push_back(key);
        // Numbers are written as texts too, so the revenue is "0.0125" in quotes and not a bare
        // number.
        EXPECT_TRUE(value.is_string() || value.is_null()) << key;
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"ad_format", "country_code", "id", "max_ad_unit_id", "network_name",
                                              "revenue", "placement", "network_placement", "app_version",
                                              "user_segment", "waterfall_info_name", "waterfall_info_test_name"}));
    EXPECT_TRUE(json["id"].is_null());
    EXPECT_TRUE(json["waterfall_info_test_name"].is_null());
    EXPECT_EQ(json["network_name"], "Net\"quoted\"\n");
    // Looks at the raw text, since parsing has already undone the escapes in the comparison above.
    EXPECT_NE(record.find(R"(Net\"quoted\"\n)"), std::string::npos);
    EXPECT_EQ(json["revenue"], "0.0125");
    EXPECT_EQ(json["placement"], "Box");
    EXPECT_EQ(json["country_code"], "US");
    EXPECT_FLOAT_EQ(revenues[0], 0.0125f);

    // Revenue that is no finite number: the impression is dropped with an error line.
    for (const char* broken : {"\"NaN\"", "\"Infinity\"", "null", "\"x\""}) {
        script.revenueJson = broken;
        sdk->ScriptUnit("rv", script);
        Settle();
        service->Rewarded()->ShowVideo("Box");
        Settle();
    }
    EXPECT_EQ(records.size(), 1u);
    EXPECT_TRUE(log.Contains("no finite revenue"));
}

// Fixes where the exponent form starts: 0.0001 is still written out while 0.00001 becomes 1E-05,
// with a sign and at least two exponent digits. 0.1 + 0.2 keeps all 17 digits, because a shorter
// text would read back as a different double.
TEST(MaxUtilsTest, RevenueInTheInvariantGeneralFormat) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{0.0125, "0.0125"}, {2.0, "2"}, {0.00001, "1E-05"}, {0.0001, "0.0001"},
                 {1e15, "1E+15"},    {123456.5, "123456.5"}, {0.1 + 0.2, "0.30000000000000004"}, {0.0, "0"}};
    for (const Case& c : cases) EXPECT_EQ(MaxUtils::InvariantGeneral(c.value), c.text) << c.value;
}

TEST(QbMaxSettingsTest, ShippedAssetHasDummyKeyARewardedUnitOnlyAndBothReceivers) {
    QbMaxSettings::ResetForTesting();
    // Stops the test here if the asset cannot be found, before Instance is used.
    ASSERT_TRUE(QbMaxSettings::DoesInstanceExist());
    const QbMaxSettings& s = QbMaxSettings::Instance();
    EXPECT_NE(s.SdkKey.find("dummy"), std::string::npos);
    EXPECT_FALSE(s.IsBannerEnabled);
    EXPECT_FALSE(s.IsInterstitialEnabled);
    EXPECT_TRUE(s.IsRewardedEnabled);
    EXPECT_FALSE(s.RewardedId.empty());
    EXPECT_EQ(s.ConsentApiClasses, (std::vector<std::string>{"Modules.Firebase.FirebaseManager, Modules.Firebase",
                                                             "Modules.Adjust.QbAdjustManager, Modules.Adjust"}));
    // This count has to be changed together with the list of default adapters. A name that is not
    // known, as below, counts as disabled.
    EXPECT_EQ(QbMaxSettings::DefaultAdapters().size(), 13u);
    EXPECT_TRUE(QbMaxSettings::IsAdapterEnabled("FacebookAdapter"));
    EXPECT_FALSE(QbMaxSettings::IsAdapterEnabled("NoSuchAdapter"));
    // The service of the shipped asset serves the rewarded kind only.
    MaxAdvertisingServiceImplementor shipped;
    EXPECT_EQ(shipped.SupportedAdsModules().size(), 1u);
    EXPECT_NE(shipped.Rewarded(), nullptr);
}

}  // namespace
