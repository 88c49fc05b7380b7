/*
 * Pins what the contract records promise to callers: enum bit values, constructor defaults,
 * printed texts, dotted type names and JSON field names. Most tests build a record directly and
 * compare it with literal values, so changing a number or a string in a contract shows up here
 * first. Two contracts with behaviour of their own are driven through small implementations
 * defined between the tests, one holding popup texts and one holding A/B test data. The type
 * checks rest on one record per type, reached through TypeOf, whose address and base links are
 * compared. The tests keep their objects local, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>

#include "core/contracts/abtest/IAbTestRewardSettingsData.h"
#include "core/contracts/abtest/IAbTestService.h"
#include "core/contracts/abtest/ICrossPromoAdvertisingAbTestData.h"
#include "core/contracts/advertising/ICrossPromoTracker.h"
#include "core/contracts/advertising/IAdvertisingManagerSettings.h"
#include "core/contracts/analytics/IAnalyticsManagerSettings.h"
#include "core/contracts/analytics/IEventsSamplingService.h"
#include "core/contracts/games/IGpgsSettings.h"
#include "core/contracts/advertising/AdAvailabilityParameter.h"
#include "core/contracts/advertising/AdModule.h"
#include "core/contracts/advertising/AdPlacementModel.h"
#include "core/contracts/advertising/AdPlacementType.h"
#include "core/contracts/advertising/ChangeSoundStateEvent.h"
#include "core/contracts/advertising/IAdvertisingManager.h"
#include "core/contracts/advertising/IEventAds.h"
#include "core/contracts/analytics/IAnalyticsManager.h"
#include "core/contracts/analytics/IAnalyticsProcessor.h"
#include "core/contracts/games/IAchievementGpgs.h"
#include "core/contracts/games/ILeaderboardGpgs.h"
#include "core/contracts/games/ILocalUserGpgs.h"
#include "core/contracts/games/IScoreGpgs.h"
#include "core/contracts/games/ISavedGamesGpgs.h"
#include "core/contracts/games/ISocialGpgs.h"
#include "core/contracts/games/NativeAchievement.h"
#include "core/contracts/games/NativeScore.h"
#include "core/contracts/games/NativeUserProfile.h"
#include "core/contracts/platform/IAdvertisingIdentifier.h"
#include "core/contracts/platform/IGeoService.h"
#include "core/contracts/platform/IHuaweiServices.h"
#include "core/contracts/platform/IInAppUpdateChecker.h"
#include "core/contracts/platform/ILocalizationManager.h"
#include "core/contracts/platform/INotificationManager.h"
#include "core/contracts/platform/IScheduler.h"
#include "core/contracts/platform/ISystemPopupService.h"
#include "core/contracts/platform/SupportedPlarforms.h"
#include "core/contracts/privacy/IAtTrackingManager.h"
#include "core/contracts/privacy/IPrivacyManager.h"
#include "core/contracts/privacy/PrivacyFirstGdprPopupReadyToShow.h"
#include "core/contracts/privacy/PrivacyPersonalDataDeletingDetected.h"
#include "core/contracts/privacy/PrivacyPopupContentTexts.h"
#include "core/contracts/testdata/RemoteAvailabilityAbTestData.h"
#include "core/contracts/testdata/SamplingAbTestData.h"
#include "core/startup/InitQueueServiceAttribute.h"
#include "core/startup/PlatformInfo.h"
#include "core/system/Exceptions.h"

namespace {

using namespace Modules::General;
using namespace Modules::General::Abstraction;
using namespace Modules::General::Abstraction::GooglePlayGameServices;
using namespace Modules::General::Abstraction::Privacy;

TEST(AdvertisingRecords, KindsAreBitsAndRecordsKeepTheirDefaults) {
    // The numbers matter as well as the names, because kinds are combined as bits. Banner is 4,
    // and RewardedVideo with Interstitial gives 3, so the pair stays clear of Banner's bit and the
    // HasFlag check for Banner must fail.
    EXPECT_EQ(static_cast<int>(AdModule::Banner), 4);
    const AdModule both = AdModule::RewardedVideo | AdModule::Interstitial;
    EXPECT_EQ(static_cast<int>(both), 3);
    EXPECT_TRUE(HasFlag(both, AdModule::Interstitial));
    EXPECT_FALSE(HasFlag(both, AdModule::Banner));
    EXPECT_EQ(ToString(AdModule::Banner), "Banner");
    // A combination has no single name, so its text falls back to the number: the two flags add up
    // to 3 and print as "3", while a lone Banner prints its name.
    EXPECT_EQ(ToString(both), "3");
    EXPECT_EQ(ToString(AdActionResultType::NotAvailable), "NotAvailable");

    // Availability is decided by the predicate, which receives the placement name. This one
    // accepts only "Default", so DefaultPlacement passes and NineChests, whose text is
    // "9ChestInterstitial", does not.
    AdAvailabilityParameter parameter(AdModule::Interstitial, "min_level",
                                      [](const std::string& placement) { return placement == "Default"; });
    EXPECT_EQ(parameter.Priority(), 0);
    EXPECT_TRUE(parameter.IsAvailable(AdPlacementType::DefaultPlacement));
    EXPECT_FALSE(parameter.IsAvailable(AdPlacementType::NineChests));
    // Priority is the optional fourth argument: 7 is kept when given, and the shorter call above
    // ends up with 0.
    EXPECT_EQ(AdAvailabilityParameter(AdModule::Banner, "x", nullptr, 7).Priority(), 7);
    // A null predicate means "not available" even for "Default". Calling an empty std::function
    // would throw std::bad_function_call, so the record has to handle this case before it makes
    // the call.
    EXPECT_FALSE(AdAvailabilityParameter(AdModule::Banner, "x", nullptr).IsAvailable("Default"));

    AdPlacementModel placement(AdModule::RewardedVideo, "chest", {"min_level"}, nullptr);
    EXPECT_EQ(placement.ExistedPlacementName(), "");
    // The longer constructor takes the name of an already existing placement right after the new
    // one. Both are strings, so the order matters: "chest2" is the new name and "chest" the
    // existing one. The shorter constructor leaves the existing name empty.
    EXPECT_EQ(AdPlacementModel(AdModule::RewardedVideo, "chest2", "chest", {}, nullptr).ExistedPlacementName(), "chest");
    // These names are compared as text, since the constants are C strings and comparing them with
    // EXPECT_EQ would compare pointers.
    EXPECT_STREQ(AdPlacementType::NineChests, "9ChestInterstitial");
    EXPECT_STREQ(AdPlacementType::DefaultPlacementWithoutTimeAndMinLevelLimit, "Default_WithoutTimeAndMinLevelLimit");

    ChangeSoundStateEvent muted(true, "interstitial");
    EXPECT_TRUE(muted.IsMuted());
    EXPECT_EQ(muted.Reason(), "interstitial");
}

TEST(PlatformRecords, StoreTargetAndPlatformFlags) {
    EXPECT_EQ(PlatformInfo::AndroidTarget(), AndroidTarget::GooglePlay);
    // 31 is 1 + 2 + 4 + 8 + 16, the five lowest bits all set. Adding a platform on a new bit
    // changes this sum and has to be reflected here.
    EXPECT_EQ(static_cast<int>(SupportedPlarforms::All), 31);
    EXPECT_TRUE(HasFlag(SupportedPlarforms::All, SupportedPlarforms::Google));
    EXPECT_FALSE(HasFlag(SupportedPlarforms::Amazon, SupportedPlarforms::Google));

    // The text comes before the title, with the time and the show count between them. Both are
    // strings, so a swapped pair would still compile; distinct values for each field expose it.
    NotificationData notification("id", "text", std::chrono::system_clock::time_point{}, 2, "title", "intent");
    EXPECT_EQ(notification.notificationTitle, "title");
    EXPECT_EQ(notification.notificationText, "text");
    EXPECT_EQ(notification.notificationShowCount, 2);
    EXPECT_EQ(notification.intentData, "intent");
}

TEST(InitQueueServiceAttribute, KeepsOrderBindingAndNonEmptyDependencies) {
    InitQueueServiceAttribute plain(-250);
    EXPECT_EQ(plain.Order(), -250);
    EXPECT_EQ(plain.BindTo(), nullptr);
    EXPECT_TRUE(plain.Dependencies().empty());

    // The null in the middle of the dependency list is dropped and the order of the rest is kept:
    // three pointers go in, and the analytics and A/B types come out.
    InitQueueServiceAttribute bound(3, &TypeOf<IEventsSamplingService>(),
                                    {&TypeOf<IAnalyticsManager>(), nullptr, &TypeOf<IAbTestService>()});
    // Types are compared by address, which works because TypeOf returns the same record for the
    // same type on each call.
    EXPECT_EQ(bound.BindTo(), &TypeOf<IEventsSamplingService>());
    EXPECT_EQ(bound.Dependencies(),
              (std::vector<const Type*>{&TypeOf<IAnalyticsManager>(), &TypeOf<IAbTestService>()}));
    // Of takes the bound type first and the dependencies after it, so swapping the template
    // arguments would turn a dependency into the binding. The number is the order, as in the
    // constructor.
    auto made = InitQueueServiceAttribute::Of<IPrivacyManager, Utilities::IAdvertisingIdentifier>(-150);
    EXPECT_EQ(made.BindTo()->FullName(), "Modules.General.Abstraction.IPrivacyManager");
    EXPECT_EQ(made.Dependencies().front()->FullName(), "Modules.General.Utilities.IAdvertisingIdentifier");
}

TEST(PopupContentTexts, FluentSettersReturnTheSameRecord) {
    auto texts = std::make_shared<PopupContentTexts>();
    EXPECT_EQ(texts->Header(), "");
    // The setters can be chained because they return a reference to the record itself. The address
    // comparison below would fail if one of them returned a reference to some other record.
    PopupContentTexts& same = texts->WithHeader("Privacy").WithMessage("We care").WithFirstButtonText("OK");
    EXPECT_EQ(&same, texts.get());
    EXPECT_EQ(texts->Header(), "Privacy");
    EXPECT_EQ(texts->FirstButtonText(), "OK");
    // The arguments run header, message, first button, second button, so "b" is what the second
    // button must show afterwards.
    texts->UpdateAll("h", "m", "a", "b");
    EXPECT_EQ(texts->SecondButtonText(), "b");
}

// Supplies two text sets that differ only in their header, "1" and "2", so a test can tell from
// the header which set OfType picked. The sets are shared pointers created with the object, so
// repeated calls hand out the same records.
class TwoPopups : public PrivacyPopupContentTexts {
public:
    ContentTextsChangedEvent& OnSystemPopupsContentTextsChanged() override { return changed_; }
    std::shared_ptr<PopupContentTexts> FirstSystemPopupContentTexts() const override { return first_; }
    std::shared_ptr<PopupContentTexts> SecondSystemPopupContentTexts() const override { return second_; }

private:
    ContentTextsChangedEvent changed_;
    std::shared_ptr<PopupContentTexts> first_ = std::make_shared<PopupContentTexts>("1", "", "", "");
    std::shared_ptr<PopupContentTexts> second_ = std::make_shared<PopupContentTexts>("2", "", "", "");
};

TEST(PrivacyPopupContentTexts, OfTypePicksTheSetAndRejectsUnknownTypes) {
    TwoPopups popups;
    // None is a legal value with no texts behind it, so it answers null. Only a value outside the
    // enum is an error.
    EXPECT_EQ(popups.OfType(SystemPopupType::None), nullptr);
    EXPECT_EQ(popups.OfType(SystemPopupType::First)->Header(), "1");
    EXPECT_EQ(popups.OfType(SystemPopupType::Second)->Header(), "2");
    try {
        // The cast forges a value that no enumerator in use here has. A try block is used instead
        // of EXPECT_THROW because the parameter name and the message are checked too, and FAIL
        // ends the test if nothing was thrown.
        popups.OfType(static_cast<SystemPopupType>(5));
        FAIL() << "no error";
    } catch (const ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "systemPopupType");
        EXPECT_NE(error.Message().find("Actual value was 5."), std::string::npos);
    }
}

TEST(NativeRecords, DatesFromTheUnixEpochAndLogTexts) {
    // Aggregate initialization follows the field order: score, timestamp in milliseconds, display
    // text, player id, rank. Reordering the fields would break this line and the comparison with a
    // braced NativeScore further down.
    NativeScore score{1200, 0, "1,200", "p1", 3};
    EXPECT_EQ(score.Date(), std::chrono::system_clock::from_time_t(0));
    score.timestampMillis = 1500;
    // The date keeps its milliseconds: 1500 stays 1500 ms after the epoch. A conversion through
    // whole seconds would give 1000 ms and fail here.
    EXPECT_EQ(score.Date() - NativeScore::UnixEpoch, std::chrono::milliseconds(1500));
    EXPECT_EQ(score.ToString(),
              "[NativeScore] score=1200, timestampMillis=1500, displayScore=1,200, playerId=p1, rank=3.");

    NativeAchievement achievement;
    achievement.id = "a1";
    achievement.name = "First";
    achievement.xpValue = 50;
    achievement.state = AchievementState::Revealed;
    achievement.type = AchievementType::Incremental;
    achievement.lastUpdatedTimestamp = 86400000;
    achievement.currentSteps = 2;
    achievement.totalSteps = 5;
    // The timestamp is in milliseconds while from_time_t takes seconds, so 86400000 / 1000 =
    // 86400, exactly one day after the epoch.
    EXPECT_EQ(achievement.LastReportedDate(), std::chrono::system_clock::from_time_t(86400));
    // Enums print by name, the two step counters are joined as current/total, here 2/5, and unset
    // strings leave nothing after their equals sign.
    EXPECT_EQ(achievement.ToString(),
              "[NativeAchievement] id=a1, name=First, description=, xpValue=50, state=Revealed, type=Incremental, "
              "lastUpdatedTimestamp=86400000, steps=2/5, revealedImageUri=, unlockedImageUri=.");

    NativeUserProfile profile{"u", "n", "d", "t", "i", "h"};
    EXPECT_EQ(profile.ToString(),
              "[NativeUserProfile] id = u, name = n, displayName = d, title = t, iconImageUri = i, hiResImageUri = h.");
}

// A small A/B service: GetTestData<T> goes through the type-keyed operation.
class FakeAbTestService : public IAbTestService {
public:
    // Both fields are public so that a test can plant data or switch readiness directly, without
    // going through the setters.
    TestsDataMap data;
    bool ready = true;

    bool IsReady() const override { return ready; }
    TestsDataMap TestsData() const override { return data; }
    void SetTestsData(TestsDataMap value) override { data = std::move(value); }
    bool ShouldUseTestUrl() const override { return false; }
    void SetShouldUseTestUrl(bool) override {}
    std::shared_ptr<IAbTestManifestModel> RemoteManifestModel() const override { return nullptr; }
    std::string GetDefaultGroupName() override { return "hardcoded"; }
    std::string CurrentGroupName() const override { return "hardcoded"; }
    // Readiness is checked before the lookup, so a service that is not ready throws
    // InvalidOperationException even when the data is there. The lookup accepts an entry whose key
    // is the requested type or derives from it, and with several matches the first in map order
    // wins. No match throws rather than returning null.
    std::shared_ptr<IAbTestData> GetTestDataByType(const Type& type) override {
        if (!ready) throw InvalidOperationException("The service is not ready.");
        for (const auto& [key, value] : data)
            if (type.IsAssignableFrom(*key)) return value;
        throw KeyNotFoundException("Test data of type '" + type.FullName() + "' does not exist in the collection.");
    }
    std::shared_ptr<IAbTestServiceData> LoadServiceData() override { return nullptr; }
    void SetManifest(std::shared_ptr<IAbTestManifestModel>, const std::string&, const nlohmann::json&,
                     const std::string&) override {}
    void ResetAbTestData() override {}
};

TEST(AbTestContracts, GetTestDataResolvesByTypeRecord) {
    FakeAbTestService service;
    auto availability = std::make_shared<RemoteAvailabilityAbTestData>();
    service.data[&TypeOf<RemoteAvailabilityAbTestData>()] = availability;
    EXPECT_EQ(service.GetTestData<RemoteAvailabilityAbTestData>(), availability);
    // Asking for the base contract finds the same object, because IAbTestData is assignable from
    // the stored type. SamplingAbTestData is not a base of it, so that request finds nothing and
    // throws.
    EXPECT_EQ(service.GetTestData<IAbTestData>(), availability);
    EXPECT_THROW(service.GetTestData<SamplingAbTestData>(), KeyNotFoundException);
    // The entry stays in the map; only the flag changes. The different exception type below proves
    // that the readiness check comes first.
    service.ready = false;
    EXPECT_THROW(service.GetTestData<RemoteAvailabilityAbTestData>(), InvalidOperationException);
}

TEST(ContractRecords, NamesAndBasesAsMessagesPrintThem) {
    EXPECT_EQ(TypeOf<IAnalyticsManager>().FullName(), "Modules.General.Abstraction.IAnalyticsManager");
    // The receiver is the base and the argument the derived type; the other way round the answer
    // would be false. The link comes from the bases listed in the type record, so C++ inheritance
    // missing from that list would not be seen.
    EXPECT_TRUE(TypeOf<IEventLogger>().IsAssignableFrom(TypeOf<IAnalyticsManager>()));
    EXPECT_TRUE(TypeOf<IInitializationResultNotifier>().IsAssignableFrom(TypeOf<IAnalyticsProcessor>()));
    EXPECT_TRUE(TypeOf<IInitializable>().IsAssignableFrom(TypeOf<IAdvertisingService>()));
    EXPECT_TRUE(TypeOf<IAbTestData>().IsAssignableFrom(TypeOf<IAbTestRewardSettingsData>()));
    // The dotted prefix differs between contracts: this one sits directly under
    // Modules.Advertising, not under Modules.General.Abstraction like many others.
    EXPECT_EQ(TypeOf<Modules::Advertising::IEventAds>().FullName(), "Modules.Advertising.IEventAds");
    EXPECT_EQ(TypeOf<InAppUpdate::IInAppUpdateChecker>().FullName(), "Modules.General.InAppUpdate.IInAppUpdateChecker");
    EXPECT_EQ(TypeOf<PrivacyPersonalDataDeletingDetected>().FullName(),
              "Modules.General.Abstraction.Privacy.PrivacyPersonalDataDeletingDetected");
    EXPECT_TRUE(TypeOf<Ioc::IEvent>().IsAssignableFrom(TypeOf<ChangeSoundStateEvent>()));
    EXPECT_EQ(TypeOf<IAchievementGpgs>().FullName(),
              "Modules.General.Abstraction.GooglePlayGameServices.IAchievementGpgs");
}

}  // namespace

namespace {

TEST(NativeRecords, ReadFromThePluginsJsonByFieldName) {
    NativeScore score;
    // Keys are matched to fields by name, so their order is free and the extra "unknown" key is
    // ignored instead of failing the read.
    FieldsFromJson(nlohmann::json::parse(R"({"score": 42, "timestampMillis": 1000, "displayScore": "42",
                                             "playerId": "p", "rank": 1, "unknown": true})"),
                   score);
    EXPECT_EQ(score, (NativeScore{42, 1000, "42", "p", 1}));

    NativeAchievement achievement;
    // Enums arrive as numbers: 2 reads as Hidden and 1 as Incremental, so renumbering the
    // enumerators would silently change what the JSON means. Keys may also be missing, as the name
    // is here.
    FieldsFromJson(nlohmann::json::parse(R"({"id": "a", "state": 2, "type": 1, "totalSteps": 10})"), achievement);
    EXPECT_EQ(achievement.state, AchievementState::Hidden);
    EXPECT_EQ(achievement.type, AchievementType::Incremental);
    EXPECT_EQ(achievement.totalSteps, 10);

    InstallData install{"uid-1", "2026-01-01"};
    // The uid is the first field of the record but comes last in the text, because nlohmann::json
    // keeps object keys sorted by default and "date" sorts before "uid".
    EXPECT_EQ(FieldsToJson(install).dump(), R"({"date":"2026-01-01","uid":"uid-1"})");
}

}  // namespace
