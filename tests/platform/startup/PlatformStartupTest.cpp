/*
 * Drives start-up services through an InitializationQueue on a desktop bridge and checks what
 * comes out: popups, rotation flags, visibility reports and services resolved from the container.
 * The fixture builds a bridge and a scheduler for each test and publishes them through
 * process-wide slots, which is where the code under test finds them. A queue run is AddService or
 * a configuration, then Apply, then the completion or error callback. Where work waits for the
 * main thread, the test driver must run frames before the result can be seen. The last test
 * applies the shipped configuration as a whole, with settings objects bound first.
 */
#include <gtest/gtest.h>

#include <thread>
#include <chrono>

#include "ads/AdsServiceTypes.h"
#include "ads/AdvertisingManagerSettings.h"
#include "analytics/AnalyticsManagerSettings.h"
#include "analytics/AnalyticsServiceTypes.h"
#include "analytics/abtest/AbTestServiceSettings.h"
#include "core/contracts/privacy/IAtTrackingManager.h"
#include "core/contracts/privacy/IPrivacyManager.h"
#include "core/contracts/abtest/IAbTestService.h"
#include "core/contracts/analytics/IEventsSamplingService.h"
#include "core/contracts/platform/IGeoService.h"
#include "core/contracts/platform/IInAppUpdateChecker.h"
#include "core/contracts/testdata/DefaultTestDataTypes.h"
#include "core/contracts/testdata/RemoteAvailabilityAbTestData.h"
#include "core/ioc/ServiceContainer.h"
#include "core/ioc/ServiceFluentDescriptor.h"
#include "core/startup/Services.h"
#include "core/runtime/Scheduler.h"
#include "core/startup/InitializationQueue.h"
#include "core/startup/RemoteAvailabilityService.h"
#include "core/startup/StartupTypes.h"
#include "core/system/Exceptions.h"
#include "engine/os/Log.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "platform/qbkit/NativeBridge.h"
#include "platform/qbkit/QbActivity.h"
#include "platform/qbkit/QbApplicationStateRegister.h"
#include "platform/qbkit/QbSystemPopupManager.h"
#include "platform/services/AndroidAutoRotationLockService.h"
#include "platform/services/PlatformServiceTypes.h"
#include "platform/services/ScreenAutoRotation.h"
#include "platform/services/SystemPopupService.h"
#include "platform/utilities/AdvertisingIdentifierService.h"
#include "platform/utilities/GeoService.h"

using namespace Modules::General;

namespace StartupPlatformFakes {
// An A/B service holding only the remote availability switch.
class FakeAbTestService : public Abstraction::IAbTestService {
public:
    // Public and shared, so a test can flip the switch before the queue runs; GetTestDataByType
    // hands out this same object, not a copy.
    std::shared_ptr<Abstraction::RemoteAvailabilityAbTestData> data =
        std::make_shared<Abstraction::RemoteAvailabilityAbTestData>();
    bool IsReady() const override { return true; }
    TestsDataMap TestsData() const override { return {}; }
    void SetTestsData(TestsDataMap) override {}
    bool ShouldUseTestUrl() const override { return false; }
    void SetShouldUseTestUrl(bool) override {}
    std::shared_ptr<Abstraction::IAbTestManifestModel> RemoteManifestModel() const override { return nullptr; }
    std::string GetDefaultGroupName() override { return "default"; }
    std::string CurrentGroupName() const override { return "default"; }
    std::shared_ptr<Abstraction::IAbTestData> GetTestDataByType(const Type& type) override {
        // Types are compared by address, which relies on TypeOf giving one Type object for each
        // type. A request for other test data throws rather than returning null, so it cannot pass
        // unnoticed.
        if (&type == &TypeOf<Abstraction::RemoteAvailabilityAbTestData>()) return data;
        throw KeyNotFoundException("missing");
    }
    std::shared_ptr<Abstraction::IAbTestServiceData> LoadServiceData() override { return nullptr; }
    void SetManifest(std::shared_ptr<Abstraction::IAbTestManifestModel>, const std::string&, const nlohmann::json&,
                     const std::string&) override {}
    void ResetAbTestData() override {}
};
MODULES_TYPE(FakeAbTestService, "StartupPlatformFakes.FakeAbTestService", .Bases<Abstraction::IAbTestService>())
}  // namespace StartupPlatformFakes

namespace {

using StartupPlatformFakes::FakeAbTestService;

// Puts a desktop bridge and a scheduler in place for one test. Both live in static slots, so each
// test must fill them before use and empty them afterwards.
class PlatformStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        bridge = std::make_shared<DesktopNativeBridge>();
        NativeBridge::SetCurrent(bridge);
        QbSystemPopupManager::ResetForTests();
        QbActivity::ResetForTests();
        // Portrait alone is allowed by default, the case in which the rotation service makes no
        // lock object. Tests that need the lock allow more orientations before they apply the
        // queue.
        ScreenAutoRotation::SetAll(true, false, false, false);
        Scheduler::SetInstance(scheduler);
    }
    // Empties the static slots, so that a later test does not reach this one's scheduler or
    // bridge. QbActivity is reset while the bridge is still installed.
    void TearDown() override {
        Scheduler::SetInstance(nullptr);
        QbActivity::ResetForTests();
        NativeBridge::SetCurrent(nullptr);
    }

    // Declared ahead of the scheduler, so it is built first and destroyed last; the scheduler's
    // initialiser attaches during construction, before SetUp has run.
    loom::TestDriver driver;
    std::shared_ptr<Scheduler> scheduler = [] {
        auto s = std::make_shared<Scheduler>();
        s->EnsureAttached();
        return s;
    }();
    // Shared with NativeBridge, which keeps the bridge current while the test reads back from it
    // what was shown. A test may swap it, but must then call SetCurrent again.
    std::shared_ptr<DesktopNativeBridge> bridge;
};

// Covers both sides of initialization: the static popup calls throw until the service has been
// started by a queue, and afterwards a popup without buttons arrives at the bridge.
TEST_F(PlatformStartupTest, PopupsFailBeforeInitializeAndThePopupWithoutButtonsReachesTheActivity) {
    // A try block instead of EXPECT_THROW, because the message is checked too. FAIL returns from
    // the test, so a call that does not throw ends here.
    try {
        QbSystemPopupManager::ShowPopupWithoutButtons("Error", "text");
        FAIL();
    } catch (const InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "QbSystemPopupManager: You need to Initialize() it first!");
    }
    EXPECT_THROW(QbSystemPopupManager::HidePopupWithoutButtons(), InvalidOperationException);

    Ioc::ServiceContainer container;
    InitializationQueue queue(container);
    // Apply starts the service, and that initializes the popup manager which threw above. The
    // service is then resolved by its interface.
    queue.AddService<SystemPopupService>().Apply();
    auto service = container.GetService<Abstraction::ISystemPopupService>();
    ASSERT_NE(service, nullptr);
    service->ShowPopupWithoutButtons("", "Sorry");
    int calls = 0;
    service->ShowPopUp("t", "m", "ok", [&] { ++calls; });
    service->HidePopupWithoutButtons();
    // After two shows and a hide the bridge lists one popup, the one without buttons, with its
    // empty title kept as given. The "ok" popup leaves no entry and its callback does not run, so
    // calls stays 0.
    const auto popups = bridge->Popups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].title, "");
    EXPECT_EQ(popups[0].message, "Sorry");
    EXPECT_FALSE(popups[0].isCancelable);
    // A label without a value marks a slot that has no button.
    for (const auto& label : popups[0].labels) EXPECT_FALSE(label.has_value());
    EXPECT_EQ(calls, 0);
}

TEST_F(PlatformStartupTest, PopupButtonsTakeTheSlotsOfTheirIndexes) {
    // Each action adds a different power of ten, so the sum tells which of them ran.
    int pressed = 0;
    // The last field of a button is its slot, and the order of the list does not matter: "yes"
    // comes last but lands in slot 0. Index 7 turns up in none of the three slots, and slot 1
    // stays empty as no button names it.
    QbActivity::ShowPopup("t", "m", true,
                          {{"neutral", Action([&] { pressed += 10; }), 2},
                           {"ignored", Action([&] { pressed += 100; }), 7},
                           {"yes", Action([&] { pressed += 1; }), 0}},
                          true);
    const auto popup = bridge->Popups().at(0);
    EXPECT_EQ(popup.labels[0], std::optional<std::string>("yes"));
    EXPECT_FALSE(popup.labels[1].has_value());
    EXPECT_EQ(popup.labels[2], std::optional<std::string>("neutral"));
    ASSERT_TRUE(popup.proxies[0]);
    EXPECT_FALSE(popup.proxies[1]);
    // Pressing slot 0 adds 1 and slot 2 adds 10, giving 11. A sum above 100 would mean that the
    // button with index 7 had been kept.
    popup.proxies[0]();
    popup.proxies[2]();
    EXPECT_EQ(pressed, 11);
}

// Runs the same three services with the remote switch off and then on. Off must show one popup,
// report one failure and keep the later service from starting; on must complete without a popup.
TEST_F(PlatformStartupTest, RemoteSwitchOffShowsThePopupAndStopsTheQueue) {
    // Registered in Services once, before the loop, and so apart from the container that each pass
    // builds for itself.
    Services::CreateServiceSingleton<Abstraction::ISystemPopupService, SystemPopupService>(
        std::make_shared<SystemPopupService>());
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        // A new bridge for each pass starts the popup list from nothing; otherwise the popup of
        // the disabled pass would still be counted in the enabled one.
        bridge = std::make_shared<DesktopNativeBridge>();
        NativeBridge::SetCurrent(bridge);
        // Two orientations are needed for the lock object to be made at all. With the fixture's
        // single one, the search below would find nothing in either pass and prove nothing about
        // the queue.
        ScreenAutoRotation::SetAll(true, true, false, false);
        Ioc::ServiceContainer container;
        auto abTest = std::make_shared<FakeAbTestService>();
        abTest->data->SetIsApplicationEnabled(enabled);
        // Bound as a singleton ahead of Apply, so that the services resolve this instance with the
        // switch already set.
        Ioc::CreateService<FakeAbTestService>(container, abTest).BindTo<Abstraction::IAbTestService>().AsSingleton();
        InitializationQueue queue(container);
        int completed = 0;
        std::vector<InitializationStatus> errors;
        queue.SetOnComplete([&] { ++completed; }).SetOnError([&](const Object&, InitializationStatus s) {
            errors.push_back(s);
        });
        // The popup service goes in before the availability check, which shows a popup when the
        // switch is off. The rotation service comes after it, and its scene object shows whether
        // the queue went on.
        queue.AddService<SystemPopupService>().AddService<RemoteAvailabilityService>().AddService<AndroidAutoRotationLockService>();
        queue.Apply();
        EXPECT_EQ(completed, enabled ? 1 : 0);
        // A pass ends one way or the other: Failed is reported once with no completion, or
        // completion comes once with no error.
        EXPECT_EQ(errors, enabled ? std::vector<InitializationStatus>{}
                                  : std::vector<InitializationStatus>{InitializationStatus::Failed});
        // The disabled pass runs first, so a lock object left over from the enabled pass cannot be
        // mistaken for one made here.
        EXPECT_EQ(loom::SceneObject::Find("AndroidAutoRotationLock") != nullptr, enabled);  // order 5 never starts
        const auto popups = bridge->Popups();
        ASSERT_EQ(popups.size(), enabled ? 0u : 1u);
        if (!enabled) {
            EXPECT_EQ(popups[0].title, "Error");
            EXPECT_EQ(popups[0].message, "Sorry, this game is unavailable in your country");
        }
    }
}

TEST_F(PlatformStartupTest, RotationLockFollowsTheDeviceSettingOnFocus) {
    // Portrait and both landscapes are allowed, upside down is not. The service has to bring back
    // this same set once the lock is lifted.
    ScreenAutoRotation::SetAll(true, false, true, true);
    // In Android's settings 0 means that the user has turned auto-rotation off. It is set before
    // Apply because the flags are expected to be held as soon as the service has started.
    bridge->SetSystemSettingInt("accelerometer_rotation", 0);
    Ioc::ServiceContainer container;
    InitializationQueue queue(container);
    queue.AddService<AndroidAutoRotationLockService>().Apply();
    ASSERT_NE(loom::SceneObject::Find("AndroidAutoRotationLock"), nullptr);
    EXPECT_FALSE(ScreenAutoRotation::AutorotateToPortrait());  // lock on: held in its orientation
    EXPECT_FALSE(ScreenAutoRotation::AutorotateToLandscapeLeft());

    // Changing the setting is not enough by itself: the flags are checked after focus is lost and
    // regained and a frame has run.
    bridge->SetSystemSettingInt("accelerometer_rotation", 1);
    driver.Focus(false);
    driver.Focus(true);
    driver.RunFrames(1);
    EXPECT_TRUE(ScreenAutoRotation::AutorotateToPortrait());
    EXPECT_TRUE(ScreenAutoRotation::AutorotateToLandscapeRight());
    // Lifting the lock does not allow everything; upside down was off before the lock and stays
    // off.
    EXPECT_FALSE(ScreenAutoRotation::AutorotateToPortraitUpsideDown());

    // A setting that cannot be read surfaces as an exception to the caller, not as a guessed
    // value.
    bridge->SetSystemSettingFails(true);
    EXPECT_THROW(AndroidScreenOrientationUtility::AllowAutoRotation(), std::runtime_error);
}

// With portrait alone there is nothing to lock, so no scene object is made. The service must still
// report itself done, or the queue would not complete.
TEST_F(PlatformStartupTest, SingleOrientationMakesNoRotationLock) {
    Ioc::ServiceContainer container;
    InitializationQueue queue(container);
    int completed = 0;
    queue.SetOnComplete([&] { ++completed; }).AddService<AndroidAutoRotationLockService>().Apply();
    EXPECT_EQ(loom::SceneObject::Find("AndroidAutoRotationLock"), nullptr);
    EXPECT_EQ(completed, 1);
}

// Follows visibility from the native side to the handlers. Going to the background is reported at
// once on the calling thread; coming back is held until the scheduler's next frame and reported on
// the main thread.
TEST_F(PlatformStartupTest, BackgroundAtOnceAndForegroundOnTheMainThreadNextFrame) {
    EXPECT_EQ(bridge->VisibilityRegistrations(), 0);
    std::vector<bool> reports;
    std::vector<std::thread::id> threads;
    // Handlers are told true for background, the opposite of the visible flag passed to
    // InvokeOnChangeVisibleState. The Handler is kept in a variable because the same object is
    // needed to remove it later.
    QbApplicationStateRegister::Handler handler([&](bool background) {
        reports.push_back(background);
        threads.push_back(std::this_thread::get_id());
    });
    QbApplicationStateRegister::AddOnApplicationEnteredBackground(handler);
    QbApplicationStateRegister::AddOnApplicationEnteredBackground(QbApplicationStateRegister::Handler([](bool) {}));
    EXPECT_TRUE(QbApplicationStateRegister::IsInitialized());
    // The first handler causes the native registration and the second one shares it, so the count
    // stays at 1.
    EXPECT_EQ(bridge->VisibilityRegistrations(), 1);

    // The plug-in reports from a thread of its own.
    std::thread([] { QbActivity::InvokeOnChangeVisibleState(false); }).join();
    // The join above finishes the other thread before the vectors are read, so they need no lock.
    EXPECT_EQ(reports, std::vector<bool>{true});
    EXPECT_NE(threads.back(), std::this_thread::get_id());

    std::thread([] { QbActivity::InvokeOnChangeVisibleState(true); }).join();
    EXPECT_EQ(reports.size(), 1u);  // waits for the scheduler
    driver.RunFrames(1);
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
    EXPECT_EQ(threads.back(), std::this_thread::get_id());

    // The desktop window's focus and minimise events stand for the activity's visibility.
    driver.Pause(true);
    driver.Focus(false);
    // Minimising and losing focus make one background report between them, the third in all, and
    // it arrives without a frame being run.
    EXPECT_EQ(reports.size(), 3u);
    driver.Focus(true);
    driver.RunFrames(2);
    EXPECT_EQ(reports.size(), 3u);  // still minimised
    driver.Pause(false);
    driver.RunFrames(1);
    // Both conditions are needed for visibility: focus returned earlier without a report, and only
    // the end of the pause adds the fourth.
    EXPECT_EQ(reports, (std::vector<bool>{true, false, true, false}));

    QbApplicationStateRegister::RemoveOnApplicationEnteredBackground(handler);
    QbActivity::InvokeOnChangeVisibleState(false);
    EXPECT_EQ(reports.size(), 4u);
    // Adding a handler again after removal reuses the native registration; a second one would
    // raise the count to 2.
    QbApplicationStateRegister::AddOnApplicationEnteredBackground(handler);
    EXPECT_EQ(bridge->VisibilityRegistrations(), 1);
}

TEST_F(PlatformStartupTest, ShippedConfigurationNamesOnlyKnownServicesAndStartsThem) {
    // The configuration names its classes as text, so the types of all four groups are registered
    // before those names are looked up.
    RegisterStartupServiceTypes();
    RegisterPlatformServiceTypes();
    Modules::Analytics::RegisterAnalyticsServiceTypes();
    Modules::Advertising::RegisterAdsServiceTypes();
    auto configuration = InitializationQueueConfiguration::Load();
    ASSERT_TRUE(configuration.has_value());
    ASSERT_FALSE(configuration->ServiceBindings().empty());
    for (const auto& binding : configuration->ServiceBindings())
        EXPECT_NE(TypeRegistry::Shared().Find(binding.serviceClass), nullptr) << binding.serviceClass;

    // Created before the queue runs, so that the message about the missing manifest endpoint is
    // counted at the end.
    loom::LogCapture capture;
    Ioc::ServiceContainer container;
    // The analytics processor starts the back-ends the game registers; none here.
    auto analytics = std::make_shared<Modules::Analytics::AnalyticsManagerSettings>();
    auto registration = Ioc::CreateService<Modules::Analytics::AnalyticsManagerSettings>(container);
    registration.SetImplementationInstance(analytics);
    registration.BindTo<Abstraction::IAnalyticsManagerSettings>(Ioc::ServiceBindingOptions::None);
    registration.AsSingleton();
    // The advertising manager starts the ad networks the game registers; none here.
    auto advertising = Ioc::CreateService<Modules::Advertising::AdvertisingManagerSettings>(container);
    advertising.SetImplementationInstance(std::make_shared<Modules::Advertising::AdvertisingManagerSettings>());
    advertising.BindTo<Abstraction::IAdvertisingManagerSettings>(Ioc::ServiceBindingOptions::None);
    advertising.AsSingleton();
    // The A/B service fills the test data the game registers (the availability switch among them); with
    // no endpoint set it asks nothing, and the geo lookup has no endpoint either.
    Abstraction::DefaultTestDataTypes::Register();
    auto abTest = Ioc::CreateService<AbTest::ApiClient::V2::AbTestServiceSettings>(container);
    auto abTestSettings = std::make_shared<AbTest::ApiClient::V2::AbTestServiceSettings>();
    abTestSettings->SetTestData({std::make_shared<Abstraction::RemoteAvailabilityAbTestData>()});
    abTest.SetImplementationInstance(abTestSettings);
    abTest.BindTo<AbTest::IAbTestServiceSettings>(Ioc::ServiceBindingOptions::None);
    abTest.AsSingleton();
    // A copy of the process-wide settings, which are emptied for this run so that no lookup goes
    // out, and put back after the loop.
    const auto geo = Modules::Utilities::GeoService::CurrentSettings();
    Modules::Utilities::GeoService::CurrentSettings() = {};
    InitializationQueue queue(container);
    int completed = 0;
    std::vector<std::string> errors;
    queue.SetOnComplete([&] { ++completed; }).SetOnError([&](const Object& service, InitializationStatus status) {
        errors.push_back(service.GetType()->Name() + " " + ToString(status));
    });
    // Apply can return with services still starting, so completion is awaited by running frames.
    queue.Apply(*configuration);
    // The consent service waits for the mediation SDK's thread to report.
    for (int frame = 0; frame < 2000 && completed == 0; ++frame) {
        driver.RunFrames(1);
        // The pause gives other threads time to work. With up to 2000 frames the wait lasts at
        // least two seconds before giving up, and it ends at the first completion.
        if (completed == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Restored ahead of the checks, since an ASSERT that fails returns from the test and would
    // leave the settings empty for later ones.
    Modules::Utilities::GeoService::CurrentSettings() = geo;
    EXPECT_EQ(completed, 1);
    // Without an endpoint the geo lookup ends in a Warning. Unlike Failed, it is reported but does
    // not stop the queue, so completed is still 1.
    EXPECT_EQ(errors, std::vector<std::string>{"GeoService Warning"});
    EXPECT_NE(container.GetService<Abstraction::IScheduler>(), nullptr);
    EXPECT_NE(container.GetService<Abstraction::ISystemPopupService>(), nullptr);
    EXPECT_NE(container.GetService<Abstraction::IAnalyticsManager>(), nullptr);
    EXPECT_NE(container.GetService<Abstraction::IAnalyticsProcessor>(), nullptr);
    EXPECT_NE(container.GetService<Abstraction::IAdvertisingManager>(), nullptr);
    EXPECT_NE(container.GetService<Utilities::IAdvertisingIdentifier>(), nullptr);
    auto abTestService = container.GetService<Abstraction::IAbTestService>();
    ASSERT_NE(abTestService, nullptr);
    EXPECT_TRUE(abTestService->IsReady());
    // With no manifest to fetch the service still becomes ready, and it reports this group name.
    EXPECT_EQ(abTestService->CurrentGroupName(), "hardcoded");
    EXPECT_NE(container.GetService<Abstraction::IEventsSamplingService>(), nullptr);
    EXPECT_NE(container.GetService<InAppUpdate::IInAppUpdateChecker>(), nullptr);  // no store host: no request
    // The consent flow ended (geography Other on the desktop) and the tracking status is settled.
    EXPECT_NE(container.GetService<Abstraction::IPrivacyManager>(), nullptr);
    auto tracking = container.GetService<Abstraction::IAtTrackingManager>();
    ASSERT_NE(tracking, nullptr);
    EXPECT_EQ(tracking->AuthorizationStatus(), Abstraction::UserAuthorizationStatus::NotDetermined);
    EXPECT_EQ(capture.Count(loom::LogLevel::Info, "No A/B manifest endpoint is set"), 1u);
}

}  // namespace
