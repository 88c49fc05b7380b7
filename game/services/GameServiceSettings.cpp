/*
 * Hands the service layer its settings records and connects the game's events and ads to the
 * services once they have started. Install sets two static hooks on StatePersister: Register is
 * meant to run before the services start and InitializeAdsFacade after them. Register builds fresh
 * analytics, advertising and A/B records from the state object it is given, then either registers
 * them in the global container or moves their contents into the records registered earlier. The
 * registered records and the endpoint override live in function-local statics, so they outlast any
 * one state object. An endpoint must be set before Register runs, because it is read only there.
 */
#include "game/services/GameServiceSettings.h"

#include <exception>
#include <memory>
#include <string>

#include "ads/AdsServiceTypes.h"
#include "ads/AdvertisingManagerSettings.h"
#include "ads/editor/AdvertisingEditorSettings.h"
#include "ads/editor/EditorAdvertisingServiceImplementor.h"
#include "ads/layout/BannerLayoutSwitchers.h"
#include "ads/max/MaxAdvertisingServiceImplementor.h"
#include "ads/privacy/MaxPrivacyService.h"
#include "ads/testdata/DefaultAdvertisingTestData.h"
#include "analytics/AnalyticsManagerSettings.h"
#include "analytics/AnalyticsServiceTypes.h"
#include "analytics/hub/AnalyticsManager.h"
#include "analytics/abtest/AbTestServiceSettings.h"
#include "analytics/adjust/AdjustAnalyticsServiceImplementor.h"
#include "analytics/firebase/FirebaseAnalyticsServiceImplementor.h"
#include "analytics/revenue/AdRevenueAbTestData.h"
#include "core/contracts/testdata/DefaultTestDataTypes.h"
#include "core/contracts/testdata/RemoteAvailabilityAbTestData.h"
#include "core/startup/Services.h"
#include "engine/os/Log.h"
#include "game/services/AdvertisingAbTestData.h"
#include "game/services/AnalyticsHubEvents.h"
#include "game/services/ZvAbTestData.h"
#include "game/services/ZvAdvertisingNecessaryInfo.h"
#include "game/state/StatePersister.h"
#include "platform/inappupdate/InAppUpdateAbTestData.h"
#include "game/services/ApplovinAdsManager.h"

namespace Abs = Modules::General::Abstraction;
using Modules::General::Services;

// Runs at the head of Register, so the classes are known to the type registry before any record is
// built. A new test-data or settings class that has to be found by its class name belongs in this
// list too.
void GameServiceSettings::RegisterRecordTypes() {
    Abs::DefaultTestDataTypes::Register();
    Modules::Analytics::RegisterAnalyticsServiceTypes();
    Modules::Advertising::RegisterAdsServiceTypes();
    auto& registry = Modules::General::TypeRegistry::Shared();
    registry.Register<Modules::Advertising::DefaultAdvertisingTestData>();
    registry.Register<AdvertisingAbTestData>();
    registry.Register<ZvAbTestData>();
    registry.Register<Modules::General::InAppUpdate::InAppUpdateAbTestData>();
    registry.Register<Modules::Analytics::AdRevenueAbTestData>();
    registry.Register<Modules::Analytics::AnalyticsManagerSettings>();
    registry.Register<Modules::Advertising::AdvertisingManagerSettings>();
    registry.Register<AbTest::ApiClient::V2::AbTestServiceSettings>();
    registry.Register<Modules::Max::MaxAdvertisingServiceImplementor>();
}

namespace {

// The records as registered in the global container. The container takes one registration of a class
// for the life of the process, so a later registration (a second state object in the same process)
// refills these objects in place: whoever resolved them sees the new state object's values.
struct RegisteredRecords {
    // Each pointer stays null until its record has been registered successfully. RegisterOrRefill
    // reads that null as "not registered yet".
    std::shared_ptr<Modules::Analytics::AnalyticsManagerSettings> analytics;
    std::shared_ptr<Modules::Advertising::AdvertisingManagerSettings> advertising;
    std::shared_ptr<AbTest::ApiClient::V2::AbTestServiceSettings> abTest;
};

// Holds the endpoint override for the life of the process. As a local static it is built on first
// use, so a caller that runs early in start-up still finds a constructed string.
std::string& AbEndpointOfTheRun() {
    static std::string endpoint;
    return endpoint;
}

// Shares ownership of the registered records with the container, which keeps the refill target
// alive between two calls of Register.
RegisteredRecords& Registered() {
    static RegisteredRecords records;
    return records;
}

// Registers `fresh` as the singleton of TInterface the first time; later copies it into the object
// registered then.
template <class TInterface, class TService>
void RegisterOrRefill(std::shared_ptr<TService>& registered, std::shared_ptr<TService> fresh) {
    // The assignment changes the contents but not the object, so pointers handed out earlier stay
    // valid. Replacing the shared pointer instead would leave earlier users with the old values.
    if (registered) {
        *registered = std::move(*fresh);
        return;
    }
    try {
        // Passed without a move, because `fresh` is still needed for the next line.
        Services::CreateServiceSingleton<TInterface, TService>(fresh);
        // Reached only when the registration did not throw. After a failure `registered` stays
        // null, so the next Register tries to register again rather than refilling an object the
        // container does not hold.
        registered = std::move(fresh);
    } catch (const std::exception& error) {
        // A failed registration is logged and swallowed, so the records that follow in Register
        // are still attempted. Exceptions not derived from std::exception pass through to the
        // caller.
        loom::Log::Error(std::string("[SP] Settings record not registered: ") + error.what());
    }
}

}  // namespace

void GameServiceSettings::Register(StatePersister& sp, const std::string& projectName) {
    RegisterRecordTypes();
    RegisteredRecords& registered = Registered();

    // Each record is filled completely before it is handed over, so a user of the container does
    // not meet a half-filled one on the first registration.
    auto analytics = std::make_shared<Modules::Analytics::AnalyticsManagerSettings>();
    analytics->SetServices({
        std::make_shared<Modules::Firebase::FirebaseAnalyticsServiceImplementor>(
            Modules::Firebase::QbFirebaseSettings::Instance()),
        std::make_shared<Modules::Adjust::AdjustAnalyticsServiceImplementor>(Modules::Adjust::QbAdjustSettings::Instance()),
    });
    RegisterOrRefill<Abs::IAnalyticsManagerSettings>(registered.analytics, std::move(analytics));

    auto advertising = std::make_shared<Modules::Advertising::AdvertisingManagerSettings>();
    advertising->SetAdServices({
        std::make_shared<Modules::Advertising::EditorAdvertisingServiceImplementor>(
            Modules::Advertising::AdvertisingEditorSettings::Instance()),
        std::make_shared<Modules::Max::MaxAdvertisingServiceImplementor>(),
    });
    advertising->SetAdvertisingInfo(std::make_shared<ZvAdvertisingNecessaryInfo>());
    // The same accessor also feeds the A/B record below, so the advertising settings and the A/B
    // settings are given the state object's same test data.
    advertising->SetAbTestData({sp.advertisingAbTestData()});
    advertising->SetShouldSendMarketingOptimizationEvents(true);
    RegisterOrRefill<Abs::IAdvertisingManagerSettings>(registered.advertising, std::move(advertising));

    auto abTest = std::make_shared<AbTest::ApiClient::V2::AbTestServiceSettings>();
    abTest->SetProjectName(projectName);
    // Without an override the setter is skipped and the new record keeps the endpoint it was
    // constructed with. Since the record is new on each call, clearing the override brings that
    // endpoint back at the next Register.
    if (!AbEndpointOfTheRun().empty()) abTest->SetEndpoint(AbEndpointOfTheRun());
    abTest->SetTestData({sp.advertisingAbTestData(), sp.remoteAvailabilityAbTestData(), sp.inAppUpdateAbTestData(),
                         sp.adRevenueAbTestData(), sp.remoteSettings()});
    RegisterOrRefill<AbTest::IAbTestServiceSettings>(registered.abTest, std::move(abTest));
}

void GameServiceSettings::InstallAnalyticsSink() {
    auto hub = Modules::Analytics::AnalyticsManager::Instance();
    // Returning here leaves any sink set earlier in place.
    if (!hub) return;
    // The sink may outlive the hub, so it holds only a weak reference. A shared one would keep the
    // hub alive for as long as the sink is set.
    std::weak_ptr<Abs::IAnalyticsManager> weak = hub;
    AnalyticsHubEvents::SetSink([weak](const std::string& eventName) {
        // Locks for the duration of one send; once the hub is gone the event is dropped. Events go
        // out by name with no parameters.
        if (auto bound = weak.lock()) bound->SendEvent(eventName, {});
    });
}

void GameServiceSettings::InitializeAdsFacade() {
    // The hub is bound by now (it is among the first services of the queue).
    InstallAnalyticsSink();
    // The sink is installed first, so hub events raised while the facade initialises already have
    // a route. A null facade is skipped.
    if (Zv::ApplovinAdsManager* facade = Zv::ApplovinAdsManager::Instance()) facade->Initialize();
}

// Only stores the text. A record that is already registered does not change until Register runs
// again.
void GameServiceSettings::SetAbEndpoint(std::string endpoint) { AbEndpointOfTheRun() = std::move(endpoint); }

void GameServiceSettings::Install() {
    // Off until the consent flow has ended.
    Modules::Max::MaxPrivacyService::DisableEngineAnalyticsOnLoad();
    // Static functions serve as the default notices, so no facade object has to exist when Install
    // runs.
    Modules::Advertising::BannerContainerChangerUI::SetDefaultNotices(&Zv::ApplovinAdsManager::OnBannerLoaded,
                                                                      &Zv::ApplovinAdsManager::OnBannerCollapsed);
    // Both hooks are plain static members, so a second Install just writes the same values again.
    StatePersister::registerServiceSettings = &GameServiceSettings::Register;
    StatePersister::initializeAdsFacade = &GameServiceSettings::InitializeAdsFacade;
}
