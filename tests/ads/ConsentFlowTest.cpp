/*
 * Runs the consent flow of MaxPrivacyService against a scripted SDK and checks what reaches the
 * receivers, the engine's analytics switch and the stored dialog flag. The scripted geography
 * decides the path: consent for all, a status lookup per vendor, or a dialog followed by lookups.
 * Nothing moves by itself: a test scripts the SDK, calls Start, and then uses Settle to run the
 * pending work, advancing the clock by hand where a time limit matters. The last test checks
 * AtTrackingManager separately, with its own scheduler.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/max/ScriptedMaxSdk.h"
#include "ads/privacy/AtTrackingManager.h"
#include "ads/privacy/MaxPrivacyService.h"
#include "core/helpers/CustomDebug.h"
#include "core/ioc/ServiceContainer.h"
#include "core/runtime/Scheduler.h"
#include "core/startup/PlayerAnswerWait.h"
#include "core/state/CustomPlayerPrefs.h"
#include "core/system/Clock.h"
#include "engine/os/Log.h"
#include "engine/os/Os.h"
#include "engine/os/Paths.h"
#include "engine/prefs/Preferences.h"

namespace {

using namespace Modules::Max;
using Modules::General::ManualClock;
using Modules::General::Scheduler;
using Geo = ConsentFlowUserGeography;

// These strings are the keys that link the class list in the settings, the receivers and the
// recorded results, so they must be identical in all three.
constexpr const char* kFirebase = "Modules.Firebase.FirebaseManager, Modules.Firebase";
constexpr const char* kAdjust = "Modules.Adjust.QbAdjustManager, Modules.Adjust";

// A consent service over the scripted SDK with two recording receivers (vendor ids 229 and 2822), a
// scheduler the test steps, a manual clock and a data folder of the test's own.
class ConsentFlowTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so Reload already works on the test's own folder.
    // The waiting state and the analytics switch are process-wide and would otherwise carry over
    // from an earlier test.
    ConsentFlowTest() {
        loom::Preferences::Reload();
        Modules::General::PlayerAnswerWait::ResetForTesting();
        loom::Os::SetUsageAnalyticsEnabled(true);
        settings.ConsentApiClasses = {kFirebase, kAdjust};
    }
    ~ConsentFlowTest() override { loom::Os::SetUsageAnalyticsEnabled(true); }

    // Builds one receiver per name from two functions: one returns the vendor id, the other
    // appends the consent value to given. An entry in vendorIds replaces the default id, and it is
    // read here, so a test must set it before Start.
    ConsentReceivers Receivers() {
        ConsentReceivers receivers;
        for (auto [name, id] : {std::pair{kFirebase, "229"}, std::pair{kAdjust, "2822"}}) {
            // The lambdas outlive this loop, so they hold their own copies of the key and the id.
            std::string key = name;
            std::optional<std::string> vendor = vendorIds.count(key) ? vendorIds[key] : std::optional<std::string>(id);
            receivers.Add(key, {[vendor] { return vendor; }, [this, key](bool value) { given[key].push_back(value); }});
        }
        return receivers;
    }
    // Plays one app start up to the point where it needs the player or the clock. It can be called
    // again for a later start: the service and container are replaced, while the preferences,
    // given and completed carry over unless the test resets them.
    void Start(ScriptedMaxSdk::ConsentScript script) {
        // Switches analytics off before the flow, so a test that finds it on afterwards knows the
        // flow granted it.
        MaxPrivacyService::DisableEngineAnalyticsOnLoad();
        sdk->ScriptConsent(std::move(script));
        service = std::make_unique<MaxPrivacyService>(
            MaxPrivacyService::Context{sdk, [this] { return scheduler; }, &clock, Receivers(), settings});
        container = std::make_unique<Modules::General::Ioc::ServiceContainer>();
        service->InitializeService(*container, [this] { ++completed; },
                                   [this](Modules::General::IInitializableService*, Modules::General::InitializationStatus) {
                                       ++failed;
                                   });
        Settle();
    }
    // Lets the SDK and the scheduler take turns, since a step run by one can give work to the
    // other; four rounds cover the longest chain used here. The zero deltas pass no scheduler
    // time, so limits depend on the manual clock alone. A failed ASSERT leaves only this function,
    // not the calling test.
    void Settle() {
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(sdk->WaitIdle());
            scheduler->Update(0.0f, 0.0f);
        }
    }

    // Declared first, so it outlives the other members during destruction.
    loom::ScopedDataFolder folder;
    loom::LogCapture log;
    ManualClock clock;
    std::unique_ptr<Modules::General::Ioc::ServiceContainer> container;
    std::shared_ptr<Scheduler> scheduler = std::make_shared<Scheduler>(false);
    std::shared_ptr<ScriptedMaxSdk> sdk = std::make_shared<ScriptedMaxSdk>();
    QbMaxSettings settings;
    std::map<std::string, std::optional<std::string>> vendorIds;
    std::unique_ptr<MaxPrivacyService> service;
    // Values per receiver in the order they arrived; a second round of consent appends to the
    // list.
    std::map<std::string, std::vector<bool>> given;
    int completed = 0;
    int failed = 0;
};

TEST_F(ConsentFlowTest, GeographiesWithoutADialogEndAtOnce) {
    struct Case {
        Geo geography;
        // The SDK's answers by vendor id. In the first case 229 is scripted as refused and
        // Firebase still gets true, which shows that the status is not consulted there.
        std::map<int, bool> vendors;
        std::vector<bool> firebase, adjust;
        std::size_t lookups;
        // On only if every receiver was granted: in the second case Firebase gets true but Adjust,
        // with no answer for 2822, gets false, so it stays off.
        bool engineAnalytics;
    } cases[] = {
        // Outside the GDPR every receiver gets consent, without a vendor lookup.
        {Geo::Other, {{229, false}}, {true}, {true}, 0, true},
        // Unknown: each vendor's own status, false without an answer.
        {Geo::Unknown, {{229, true}}, {true}, {false}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.geography));
        // The fixture is shared by both cases, so results of the first would be added to those of
        // the second.
        given.clear();
        completed = 0;
        ScriptedMaxSdk::ConsentScript script;
        script.geography = c.geography;
        script.vendorConsent = c.vendors;
        sdk = std::make_shared<ScriptedMaxSdk>();
        Start(script);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(failed, 0);
        EXPECT_EQ(sdk->Recorded().cmpShows, 0);
        EXPECT_EQ(given[kFirebase], c.firebase);
        EXPECT_EQ(given[kAdjust], c.adjust);
        EXPECT_EQ(sdk->Recorded().vendorLookups.size(), c.lookups);
        EXPECT_EQ(loom::Os::UsageAnalyticsEnabled(), c.engineAnalytics);
        EXPECT_FALSE(service->IsCmpAvailableForUser());
        EXPECT_FALSE(service->Window()->IsCmpAvailableForUser());
        EXPECT_EQ(sdk->Recorded().sdkKey, settings.SdkKey);
        // The default adapters hold the audience network's: limited data use.
        EXPECT_EQ(sdk->Recorded().dataProcessingOptions, std::vector<std::string>{"LDU"});
        EXPECT_EQ(sdk->Recorded().dataProcessingCountry, 1);
        EXPECT_EQ(sdk->Recorded().dataProcessingState, 1000);
    }
}

TEST_F(ConsentFlowTest, GdprFirstRunShowsTheDialogAndWaitsForThePlayer) {
    IMaxSdk::CmpCompletion answer;
    ScriptedMaxSdk::ConsentScript script;
    script.geography = Geo::Gdpr;
    script.vendorConsent = {{229, true}, {2822, false}};
    // Keeps the completion instead of calling it, so the dialog stays open until the test answers.
    script.dialogAnswer = [&answer](IMaxSdk::CmpCompletion completion) { answer = std::move(completion); };
    Start(script);
    EXPECT_EQ(sdk->Recorded().cmpShows, 1);
    EXPECT_EQ(completed, 0);
    // The wait is flagged for as long as the dialog is open and has to be cleared once it closes.
    EXPECT_TRUE(Modules::General::PlayerAnswerWait::IsWaiting());
    EXPECT_TRUE(service->IsCmpAvailableForUser());
    // The player takes longer than the SDK's limit: the dialog still waits.
    clock.Advance(std::chrono::seconds(30));
    Settle();
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(given.empty());

    ASSERT_TRUE(answer);
    answer(std::nullopt);  // a clean close
    Settle();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(Modules::General::PlayerAnswerWait::IsWaiting());
    EXPECT_EQ(given[kFirebase], std::vector<bool>{true});
    EXPECT_EQ(given[kAdjust], std::vector<bool>{false});
    EXPECT_FALSE(loom::Os::UsageAnalyticsEnabled());  // not every receiver was granted
    // The flag is on the disk already.
    loom::Preferences::Reload();
    EXPECT_TRUE(MaxPrivacyService::IsFirstCmpPopupShown());

    // The next start shows no dialog; consent by vendor status.
    given.clear();
    completed = 0;
    // With no handler the scripted dialog closes without an error by itself, which the settings
    // step below relies on.
    script.dialogAnswer = nullptr;
    // A new SDK over the same preferences acts as an app restart: its record starts at zero while
    // the stored flag remains.
    sdk = std::make_shared<ScriptedMaxSdk>();
    Start(script);
    EXPECT_EQ(sdk->Recorded().cmpShows, 0);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(given[kFirebase], std::vector<bool>{true});

    // From the settings screen (through the window the container offers it): the dialog again, consent
    // again, nothing completes a second time.
    auto window = container->GetService<Modules::General::Abstraction::IPrivacyWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsCmpAvailableForUser());
    window->ShowCmpWindowFromSettings();
    Settle();
    EXPECT_EQ(sdk->Recorded().cmpShows, 1);
    EXPECT_EQ(given[kFirebase], (std::vector<bool>{true, true}));
    EXPECT_EQ(completed, 1);
}

TEST_F(ConsentFlowTest, ADialogErrorEndsTheFlowButTheDialogComesAgain) {
    ScriptedMaxSdk::ConsentScript script;
    script.geography = Geo::Gdpr;
    script.dialogError = R"({"code":-1,"message":"no form"})";
    Start(script);
    // An error must not block startup, so the flow still completes. No vendor status is scripted,
    // hence the false below.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(given[kFirebase], std::vector<bool>{false});
    if (Modules::General::CustomDebug::Enable()) {  // the service layer's debug log
        EXPECT_TRUE(log.Contains(R"([max.privacy] CMP show callback. Error: {"code":-1,"message":"no form"})"));
    }
    // Only a clean close stores the flag. After an error it stays unset, so the next start asks
    // again.
    EXPECT_FALSE(MaxPrivacyService::IsFirstCmpPopupShown());
    sdk = std::make_shared<ScriptedMaxSdk>();
    script.dialogError.reset();
    Start(script);
    EXPECT_EQ(sdk->Recorded().cmpShows, 1);
    EXPECT_TRUE(MaxPrivacyService::IsFirstCmpPopupShown());
}

TEST_F(ConsentFlowTest, ASilentSdkEndsTheFlowAfterTenSecondsWithoutConsent) {
    ScriptedMaxSdk::ConsentScript script;
    // This geography would grant everyone, but the SDK never reports it, so the result has to be a
    // refusal.
    script.geography = Geo::Other;
    script.reportsInitialization = false;
    Start(script);
    // Tests the exact edge of the limit: still waiting at 9,999 ms, ended at 10,000 ms.
    clock.Advance(std::chrono::milliseconds(9999));
    Settle();
    EXPECT_EQ(completed, 0);
    clock.Advance(std::chrono::milliseconds(1));
    Settle();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(given[kFirebase], std::vector<bool>{false});
    EXPECT_EQ(given[kAdjust], std::vector<bool>{false});
    EXPECT_FALSE(loom::Os::UsageAnalyticsEnabled());
    EXPECT_TRUE(log.Contains("did not report its initialisation within 10 s"));
}

TEST_F(ConsentFlowTest, BadReceiverNamesAndVendorIdsGiveNoConsent) {
    // The unknown name comes first, to show that skipping it does not keep the later receivers
    // from getting their value.
    settings.ConsentApiClasses = {"Modules.Nothing.Here, Modules.Nothing", kFirebase, kAdjust};
    // A parser that stopped at the first non-digit would read 22, which is scripted as granted
    // below. The expected false therefore proves that the whole text must be a number.
    vendorIds[kFirebase] = "22x9";
    vendorIds[kAdjust] = "";
    ScriptedMaxSdk::ConsentScript script;
    script.geography = Geo::Unknown;
    script.vendorConsent = {{229, true}, {22, true}};
    Start(script);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(given[kFirebase], std::vector<bool>{false});
    EXPECT_EQ(given[kAdjust], std::vector<bool>{false});
    EXPECT_TRUE(log.Contains("no consent receiver named \"Modules.Nothing.Here, Modules.Nothing\": skipped"));
    EXPECT_TRUE(log.Contains("is not a whole number: no consent"));
    EXPECT_TRUE(log.Contains(std::string("Class ") + kAdjust + " does not implement vendorID"));
    // Neither id gets as far as a status lookup.
    EXPECT_TRUE(sdk->Recorded().vendorLookups.empty());
}

TEST(AtTrackingManagerTest, NotDeterminedAtOnceAndCompletesOnTheMainThreadNextFrame) {
    auto scheduler = std::make_shared<Scheduler>(false);
    Modules::Privacy::AtTrackingManager manager([scheduler] { return scheduler; });
    std::vector<Modules::General::Abstraction::UserAuthorizationStatus> changes;
    Modules::Privacy::AtTrackingManager::StatusEvent::Handler handler(
        [&](Modules::General::Abstraction::UserAuthorizationStatus status) { changes.push_back(status); });
    // The event is static and the handler refers to a local vector, so it must be removed before
    // the test ends.
    Modules::Privacy::AtTrackingManager::OnAuthorizationStatusChange.Add(handler);
    Modules::General::Ioc::ServiceContainer container;
    int completed = 0;
    manager.InitializeService(container, [&] { ++completed; }, nullptr);
    EXPECT_EQ(completed, 0);
    // Completion is queued on the scheduler, so a single update is enough even with no time
    // passing.
    scheduler->Update(0.0f, 0.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(manager.AuthorizationStatus(), Modules::General::Abstraction::UserAuthorizationStatus::NotDetermined);
    // The status is announced once, even though it is still NotDetermined.
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_FALSE(manager.IsIDFAAvailable());
    EXPECT_EQ(manager.AbTestPopup().AttPopupTargetIosVersion(), "14.5");
    Modules::Privacy::AtTrackingManager::OnAuthorizationStatusChange.Remove(handler);
}

}  // namespace
