/*
 * Checks what the game hands to its ads, analytics and A/B test modules at start-up, and that the
 * same objects stay in use afterwards. The fixture hooks the real registration into the state
 * object and counts its calls; Boot then runs InitServices, and the records are fetched back
 * through the global Services lookup. A gate service can hold the queue open, which lets a test
 * look at the state before completion. Further tests fill the five test data objects from JSON,
 * follow the player level and route early analytics events to a hub bound later.
 */
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdvertisingManagerSettings.h"
#include "ads/editor/EditorAdvertisingServiceImplementor.h"
#include "ads/max/MaxAdvertisingServiceImplementor.h"
#include "analytics/AnalyticsManagerSettings.h"
#include "analytics/abtest/AbTestServiceSettings.h"
#include "analytics/adjust/AdjustAnalyticsServiceImplementor.h"
#include "analytics/firebase/FirebaseAnalyticsServiceImplementor.h"
#include "analytics/revenue/AdRevenueAbTestData.h"
#include "core/contracts/abtest/AbTestDataFields.h"
#include "core/contracts/testdata/AbTestPopupData.h"
#include "core/contracts/testdata/ModulesSamplingAbTestData.h"
#include "core/ioc/ServiceContainer.h"
#include "core/startup/IInitializableService.h"
#include "core/startup/InitQueueServiceAttribute.h"
#include "core/startup/InitializationQueue.h"
#include "core/startup/Services.h"
#include "game/services/AdvertisingAbTestData.h"
#include "game/services/AnalyticsHubEvents.h"
#include "game/services/GameServiceSettings.h"
#include "game/services/ZvAbTestData.h"
#include "game/services/ZvAdvertisingNecessaryInfo.h"
#include "platform/inappupdate/InAppUpdateAbTestData.h"
#include "tests/analytics/AnalyticsTestSupport.h"
#include "tests/game/state/StateFixture.h"

using namespace Modules::General;
namespace Abs = Modules::General::Abstraction;

namespace SettingsFakes {

// A queued service that answers when told to.
class IGate {
public:
    virtual ~IGate() = default;
};
// Stores the completion callback instead of calling it, so a queue containing this service stays
// unfinished until the test calls pending.
class Gate : public IInitializableService, public IGate {
public:
    // Static because tests name the class only through its registered type and hold no instance to
    // ask. It therefore outlives a test and is cleared in the fixture's constructor and
    // destructor.
    static inline CompleteCallback pending;
    void InitializeService(Ioc::IServiceContainer&, CompleteCallback done, ErrorCallback) override {
        pending = std::move(done);
    }
};
MODULES_INTERFACE(IGate, "SettingsFakes.IGate")
MODULES_TYPE(Gate, "SettingsFakes.Gate", .Bases<IInitializableService, IGate>().Attribute(InitQueueServiceAttribute::Of<IGate>(1)))

}  // namespace SettingsFakes

namespace {

using AbTest::ApiClient::V2::AbTestServiceSettings;

// The state object with the game's real settings registration and a counted ad-facade start.
class ServiceSettings : public StateFixture {
protected:
    // The type has to be in the registry before a queue configuration can refer to it by name.
    ServiceSettings() {
        TypeRegistry::Shared().Register<SettingsFakes::Gate>();
        SettingsFakes::Gate::pending = nullptr;
        GameServiceSettings::Install();
        // Assigned after Install(), so this counting wrapper is what sits in the hook while the
        // real registration still runs inside it.
        StatePersister::registerServiceSettings = [this](StatePersister& sp, const std::string& project) {
            ++registrations_;
            GameServiceSettings::Register(sp, project);
        };
        StatePersister::initializeAdsFacade = [this] { ++adsFacade_; };
        Sp().SetInitializationQueue(&queue_);
        engine_.RunFrame();
    }
    // The hooks are static and capture this, so they are cleared before the fixture goes away; a
    // later InitServices would otherwise write to dead counters. The pending callback is dropped
    // for the same reason.
    ~ServiceSettings() override {
        StatePersister::registerServiceSettings = nullptr;
        StatePersister::initializeAdsFacade = nullptr;
        SettingsFakes::Gate::pending = nullptr;
    }
    // With this one binding, Boot leaves the start-up open until the test calls Gate::pending.
    // Call it before Boot, which reads the configuration.
    void UseGateQueue() {
        Sp().SetQueueConfiguration(InitializationQueueConfiguration::FromJson(
            nlohmann::json::parse(R"({"serviceBindings": [{"serviceClass": "SettingsFakes.Gate"}]})")));
    }
    void Boot() {
        Sp().InitServices([this] { ++booted_; });
    }

    static std::shared_ptr<Abs::IAnalyticsManagerSettings> Analytics() {
        return Services::GetService<Abs::IAnalyticsManagerSettings>();
    }
    static std::shared_ptr<Abs::IAdvertisingManagerSettings> Advertising() {
        return Services::GetService<Abs::IAdvertisingManagerSettings>();
    }
    // The lookup goes by interface, but ProjectName and TestData are read from the concrete class.
    // A different implementation would come back as null.
    static std::shared_ptr<AbTestServiceSettings> AbSettings() {
        return std::dynamic_pointer_cast<AbTestServiceSettings>(Services::GetService<AbTest::IAbTestServiceSettings>());
    }
    // The order matters: it has to match the order in which registration adds the objects, as one
    // test compares the lists element by element. The pointers are shared, so equal lists mean the
    // same objects, not just equal values.
    std::vector<std::shared_ptr<Abs::IAbTestData>> FiveTestData() {
        return {Sp().advertisingAbTestData(), Sp().remoteAvailabilityAbTestData(), Sp().inAppUpdateAbTestData(),
                Sp().adRevenueAbTestData(), Sp().remoteSettings()};
    }

    // Declared before queue_, which is built from it; members are destroyed in reverse, so the
    // container also outlives the queue.
    Ioc::ServiceContainer container_;
    InitializationQueue queue_{container_};
    int booted_ = 0;
    int adsFacade_ = 0;
    int registrations_ = 0;
};

// With no configuration there are no queued services, yet registration still has to run and make
// the three settings records available.
TEST_F(ServiceSettings, WithoutAQueueConfigurationTheThreeRecordsAreStillResolvable) {
    Sp().SetQueueConfiguration(std::nullopt);
    Boot();

    auto analytics = Analytics();
    ASSERT_NE(analytics, nullptr);
    const auto backEnds = analytics->Services();
    // An ASSERT, since the lines below index into the list. The order is part of the check:
    // Firebase first, then Adjust.
    ASSERT_EQ(backEnds.size(), 2u);
    EXPECT_NE(std::dynamic_pointer_cast<Modules::Firebase::FirebaseAnalyticsServiceImplementor>(backEnds[0]), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Modules::Adjust::AdjustAnalyticsServiceImplementor>(backEnds[1]), nullptr);

    auto advertising = Advertising();
    ASSERT_NE(advertising, nullptr);
    const auto networks = advertising->AdServices();
    ASSERT_EQ(networks.size(), 2u);
    EXPECT_EQ(networks[0]->ServiceName(), "editor");
    EXPECT_EQ(networks[1]->ServiceName(), "max");
    EXPECT_NE(std::dynamic_pointer_cast<ZvAdvertisingNecessaryInfo>(advertising->AdvertisingInfo()), nullptr);
    ASSERT_EQ(advertising->AbTestData().size(), 1u);
    // Both sides are cast to the same base so that the pointers compare as one type; the check is
    // for identity with the state object's own data.
    EXPECT_EQ(std::dynamic_pointer_cast<Abs::IAbTestData>(advertising->AbTestData()[0]),
              std::dynamic_pointer_cast<Abs::IAbTestData>(Sp().advertisingAbTestData()));
    EXPECT_TRUE(advertising->AdAvailabilityParameters().empty());
    EXPECT_TRUE(advertising->AdvertisingPlacements().empty());
    EXPECT_TRUE(advertising->ShouldSendMarketingOptimizationEvents());

    auto ab = AbSettings();
    ASSERT_NE(ab, nullptr);
    EXPECT_EQ(ab->ProjectName(), "tavolin");
    // The classes the build requires come first (defaults), then the state object's five, in order.
    const auto held = ab->TestData();
    const auto five = FiveTestData();
    // Seven is the two default classes plus the state object's five, so the comparison below
    // starts at begin() + 2.
    ASSERT_EQ(held.size(), 7u);
    EXPECT_NE(std::dynamic_pointer_cast<Abs::ModulesSamplingAbTestData>(held[0]), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Abs::AbTestPopupData>(held[1]), nullptr);
    EXPECT_EQ(std::vector(held.begin() + 2, held.end()), five);
}

// While the gate is closed, the first call is still waiting. A second call must not wait with it:
// its callback runs at once, registration stays at one and the three records remain the same
// objects.
TEST_F(ServiceSettings, SecondCallBeforeCompletionAnswersAtOnceAndRegistersNothingAgain) {
    UseGateQueue();
    Boot();
    ASSERT_TRUE(SettingsFakes::Gate::pending);
    const auto analytics = Analytics();
    const auto advertising = Advertising();
    const auto ab = AbSettings();

    int again = 0;
    Sp().InitServices([&] { ++again; });
    EXPECT_EQ(again, 1);
    // The first caller has not been answered yet, although the second has.
    EXPECT_EQ(booted_, 0);
    EXPECT_EQ(registrations_, 1);
    EXPECT_EQ(Analytics(), analytics);
    EXPECT_EQ(Advertising(), advertising);
    EXPECT_EQ(AbSettings(), ab);

    // Opening the gate finishes the queue: the first callback and the ad facade each run once, and
    // the second callback isn't repeated.
    SettingsFakes::Gate::pending();
    EXPECT_EQ(booted_, 1);
    EXPECT_EQ(adsFacade_, 1);
    EXPECT_EQ(again, 1);
}

// Other code may hold on to these objects, so start-up has to keep them and not build new ones.
// The A/B settings must also end with the very object that remoteSettings() returns.
TEST_F(ServiceSettings, TestDataObjectsAreKeptAcrossTheStartUp) {
    const auto before = FiveTestData();
    UseGateQueue();
    Boot();
    SettingsFakes::Gate::pending();
    ASSERT_TRUE(Sp().ServicesInitialisationIsComplete());
    EXPECT_EQ(FiveTestData(), before);
    EXPECT_EQ(AbSettings()->TestData().back(), std::static_pointer_cast<Abs::IAbTestData>(Sp().remoteSettings()));
}

// The settings records are shared across state objects, while the test data belongs to each one.
// The second InitServices keeps the record pointers and replaces their contents with its own data.
TEST_F(ServiceSettings, ASecondStateObjectRefillsTheRecordsRegisteredByTheFirst) {
    Sp().SetQueueConfiguration(std::nullopt);
    Boot();
    const auto ab = AbSettings();
    const auto advertising = Advertising();

    StatePersister* second = loom::SceneObject::Create("StatePersister2")->AddComponent<StatePersister>();
    second->SetQueueConfiguration(std::nullopt);
    int secondBooted = 0;
    second->InitServices([&] { ++secondBooted; });
    EXPECT_EQ(secondBooted, 1);
    EXPECT_EQ(registrations_, 2);
    ASSERT_EQ(AbSettings(), ab);
    EXPECT_EQ(ab->TestData().back(), std::static_pointer_cast<Abs::IAbTestData>(second->remoteSettings()));
    // Shows that the check above means something: the two state objects have distinct remote
    // settings.
    EXPECT_NE(ab->TestData().back(), std::static_pointer_cast<Abs::IAbTestData>(Sp().remoteSettings()));
    ASSERT_EQ(Advertising(), advertising);
    EXPECT_EQ(std::dynamic_pointer_cast<Abs::IAbTestData>(advertising->AbTestData().at(0)),
              std::dynamic_pointer_cast<Abs::IAbTestData>(second->advertisingAbTestData()));
}

// Fills an object the way the A/B service does: through the field list on its class's type record.
void FillFromManifest(const std::shared_ptr<Abs::IAbTestData>& data, const nlohmann::json& manifest) {
    // Taken from the object's runtime class, so the one helper serves all five types although it
    // receives only the base interface.
    const Type* type = ObjectOf(data).GetType();
    // In a helper, a failed ASSERT returns from the helper only; the calling test goes on with its
    // next object.
    ASSERT_NE(type, nullptr);
    const auto* fields = type->GetAttribute<Abs::AbTestDataFieldsAttribute>();
    ASSERT_NE(fields, nullptr) << type->FullName();
    for (const auto& field : fields->fields) {
        // A field with no member in the manifest keeps its default, and members that match no
        // field are passed over. That is why one manifest can serve all five objects.
        if (auto it = manifest.find(field.name); it != manifest.end()) field.decode(*data, *it, field.name);
    }
}

TEST_F(ServiceSettings, TheFiveObjectsFillFromManifestMembersByName) {
    // The member names must match the registered field names exactly, including case: some start
    // with a small letter and others with a capital.
    const auto manifest = nlohmann::json::parse(R"({
        "minLevelForBannerShowing": 4, "delayBetweenInterstitials": 45.5,
        "advertisingAvailabilityEventInfo": {"RewardedVideo": 3},
        "IsApplicationEnabled": false,
        "IsSoftUpdateEnabled": true, "ForcedUpdateVersion": "2.1.0",
        "CountriesGroups": {"tier1": {"CountryCode": ["US", "gb"], "RevenueValue": [0.5, 0.1]}},
        "showCoffeeBreakInter": false})");
    for (const auto& data : FiveTestData()) FillFromManifest(data, manifest);

    const auto& ads = *Sp().advertisingAbTestData();
    EXPECT_EQ(ads.MinLevelForBannerShowing(), 4);
    // Not in the manifest, so it keeps its default of 0.
    EXPECT_EQ(ads.MinLevelForInterstitialShowing(), 0);
    EXPECT_FLOAT_EQ(ads.DelayBetweenInterstitials(), 45.5f);
    // The JSON key "RewardedVideo" becomes the enum value and the integer 3 becomes 3.0f.
    EXPECT_EQ(ads.AdvertisingAvailabilityEventInfo(),
              (Modules::Advertising::IInGameAdvertisingAbTestData::AvailabilityEventInfo{{Abs::AdModule::RewardedVideo, 3.0f}}));
    EXPECT_FALSE(Sp().remoteAvailabilityAbTestData()->IsApplicationEnabled());
    EXPECT_TRUE(Sp().inAppUpdateAbTestData()->IsSoftUpdateEnabled());
    EXPECT_EQ(Sp().inAppUpdateAbTestData()->ForcedUpdateVersion(), "2.1.0");
    const auto& groups = Sp().adRevenueAbTestData()->CountriesGroups();
    ASSERT_EQ(groups.count("tier1"), 1u);
    // Country codes are kept as written; "gb" isn't turned into capitals.
    EXPECT_EQ(groups.at("tier1").CountryCode(), (std::vector<std::string>{"US", "gb"}));
    EXPECT_EQ(groups.at("tier1").RevenueValue(), (std::vector<float>{0.5f, 0.1f}));
    EXPECT_FALSE(Sp().remoteSettings()->showCoffeeBreakInter);
}

TEST_F(ServiceSettings, PlayerFactsFollowTheLevelWhileAlive) {
    std::vector<int> levels;
    {
        // Lives only in this inner block, so its end tests that the level subscription goes with
        // it. The levels vector is declared outside because the handler writes to it and the last
        // check reads it.
        ZvAdvertisingNecessaryInfo info;
        EXPECT_FALSE(info.IsPersonalDataDeleted());
        info.OnPlayerLevelUpdate() += [&](std::int32_t level) { levels.push_back(level); };
        Sp().SetCurrentLevel(7);
        Sp().SetCurrentLevel(7);  // unchanged: no notice
        Sp().SetCurrentLevel(9);
        EXPECT_EQ(info.CurrentPlayerLevel(), 9);
    }
    Sp().SetCurrentLevel(12);  // the facts object is gone: nothing is relayed
    // Four calls give two entries: the second 7 is a repeat, and 12 comes after the object is
    // gone.
    EXPECT_EQ(levels, (std::vector<int>{7, 9}));
}

}  // namespace

namespace {

// The match counts of the play screen reach the analytics hub once it is bound, those kept before first.
TEST(GameAnalyticsSink, MatchCountsReachTheBoundHub) {
    analytics_test::ScopedAnalyticsState state;
    // The hub events are static, so they are reset here and again at the end to keep events and
    // sink from passing between tests.
    AnalyticsHubEvents::ResetForTesting();
    AnalyticsHubEvents::SendEvent("matchcount10");
    // Without a hub, installing must leave the queued event alone; losing it here would drop match
    // counts sent early in the start-up.
    GameServiceSettings::InstallAnalyticsSink();  // no hub bound yet: still kept
    EXPECT_EQ(AnalyticsHubEvents::Pending().size(), 1u);

    auto processor = std::make_shared<analytics_test::RecordingProcessor>();
    Modules::Analytics::AnalyticsManager::SetInstance(analytics_test::MakeHub(processor, std::make_shared<bool>(true)));
    GameServiceSettings::InstallAnalyticsSink();
    AnalyticsHubEvents::SendEvent("matchcount20");
    // The kept event is delivered first, then the one sent after binding, so the order of sending
    // survives the switch.
    EXPECT_EQ(processor->Calls(), (std::vector<std::string>{"event matchcount10", "event matchcount20"}));
    AnalyticsHubEvents::ResetForTesting();
}

}  // namespace
