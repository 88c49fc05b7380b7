/*
 * Checks the settings records of the analytics services and the start of the real back-ends. The
 * A/B settings build their test data from a process-wide list of class names, which the fixture
 * swaps and restores. The Adjust and Firebase settings are filled from JSON, and the tests look at
 * what happens to repeated and omitted fields. The last test runs both back-ends through the same
 * calls and compares when each one reports its start.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/abtest/AbTestServiceSettings.h"
#include "analytics/adjust/QbAdjustManager.h"
#include "analytics/firebase/FirebaseManager.h"
#include "analytics/sinks/WorkerTasks.h"
#include "engine/os/Paths.h"
#include "analytics/adjust/AdjustAnalyticsServiceImplementor.h"
#include "analytics/adjust/QbAdjustSettings.h"
#include "analytics/firebase/FirebaseAnalyticsServiceImplementor.h"
#include "analytics/firebase/QbFirebaseSettings.h"
#include "analytics/revenue/AdRevenueAbTestData.h"
#include "core/contracts/testdata/AbTestPopupData.h"
#include "core/contracts/testdata/DefaultTestDataTypes.h"
#include "core/contracts/testdata/ModulesSamplingAbTestData.h"
#include "core/contracts/testdata/RemoteAvailabilityAbTestData.h"
#include "core/startup/RequiredAbDataStorage.h"
#include "engine/os/Log.h"

using namespace Modules::General;
namespace Abs = Modules::General::Abstraction;
using AbTest::ApiClient::V2::AbTestServiceSettings;

namespace {

// A/B settings over a required-classes list chosen by the test.
class AbSettingsTest : public ::testing::Test {
protected:
    // The test-data types are registered here so that the names in the list can be turned into
    // objects.
    AbSettingsTest() {
        Abs::DefaultTestDataTypes::Register();
        // The list belongs to a singleton, so the destructor has to put it back or later tests
        // would see this test's names.
        saved_ = RequiredAbDataStorage::Instance().requiredAbDataClasses;
    }
    ~AbSettingsTest() override { RequiredAbDataStorage::Instance().requiredAbDataClasses = saved_; }
    // Call this before building the settings, since they take their default test data from the
    // list.
    static void Require(std::vector<std::string> names) {
        RequiredAbDataStorage::Instance().requiredAbDataClasses = std::move(names);
    }

    loom::LogCapture log_;
    std::vector<std::string> saved_;
};

TEST_F(AbSettingsTest, NewSettingsHoldTheRequiredClassesOnceEach) {
    // Four names give two objects: the unknown class is skipped, the repeated one is held once,
    // and the name with ", Modules.General" after it still resolves to its class.
    Require({"Modules.General.Abstraction.ModulesSamplingAbTestData", "No.Such.Class",
             "Modules.General.Abstraction.AbTestPopupData, Modules.General",
             "Modules.General.Abstraction.ModulesSamplingAbTestData"});
    AbTestServiceSettings settings;
    EXPECT_EQ(settings.ManifestRequestingTimeout(), 3);
    EXPECT_TRUE(settings.ProjectName().empty());
    EXPECT_FALSE(settings.TestManifestAssetPath().has_value());
    EXPECT_TRUE(settings.Endpoint().empty());  // unset: no manifest is asked for unless an endpoint is named

    const auto held = settings.TestData();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_NE(std::dynamic_pointer_cast<Abs::ModulesSamplingAbTestData>(held[0]), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Abs::AbTestPopupData>(held[1]), nullptr);
    // An unknown class is only a warning, while a class listed twice is logged as an error.
    EXPECT_EQ(log_.Count(loom::LogLevel::Warning, "No.Such.Class"), 1u);
    EXPECT_EQ(log_.Count(loom::LogLevel::Error, "listed twice"), 1u);

    // The argument names the manifest resource; the test data is still filled from the required
    // list.
    AbTestServiceSettings fromResource("ab_manifest_test");
    EXPECT_EQ(fromResource.TestManifestAssetPath(), std::optional<std::string>("ab_manifest_test"));
    EXPECT_EQ(fromResource.TestData().size(), 2u);
}

TEST_F(AbSettingsTest, WritingTestDataReplacesByClassInPlaceAndAppendsNewClasses) {
    Require({"Modules.General.Abstraction.RemoteAvailabilityAbTestData", "Modules.General.Abstraction.AbTestPopupData"});
    AbTestServiceSettings settings;
    // Defaults follow the order of the required list, so index 1 is the popup.
    const auto popup = settings.TestData()[1];

    auto availability = std::make_shared<Abs::RemoteAvailabilityAbTestData>();
    auto revenue = std::make_shared<Modules::Analytics::AdRevenueAbTestData>();
    // The new entries are merged by class. The availability object replaces the default of its
    // class at index 0, the null is skipped with an error, and the revenue object has a new class
    // and goes to the end. The popup is not mentioned and stays, so the result is availability,
    // popup, revenue although revenue was passed first.
    settings.SetTestData({revenue, nullptr, availability});

    const auto held = settings.TestData();
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held[0], std::static_pointer_cast<Abs::IAbTestData>(availability));  // kept the default's place
    EXPECT_EQ(held[1], popup);
    EXPECT_EQ(held[2], std::static_pointer_cast<Abs::IAbTestData>(revenue));
    // The lookup by type has to see the written objects too, not just the defaults.
    EXPECT_EQ(settings.TestsData().Find(TypeOf<Modules::Analytics::AdRevenueAbTestData>()),
              std::static_pointer_cast<Abs::IAbTestData>(revenue));
    EXPECT_EQ(log_.Count(loom::LogLevel::Error, "empty test-data entry"), 1u);
}

TEST(AdjustSettings, EventTokensKeepTheFirstTokenOfANameAndComplainOnce) {
    loom::LogCapture log;
    Modules::Adjust::QbAdjustSettings settings;
    // "session_start" appears twice with different tokens; the first, t1, is kept and t3 is
    // ignored.
    FieldsFromJson(nlohmann::json::parse(R"({"appToken": "app", "eventTokenList": [
        {"eventName": "session_start", "eventToken": "t1"},
        {"eventName": "level_up", "eventToken": "t2"},
        {"eventName": "session_start", "eventToken": "t3"}]})"),
                   settings);
    EXPECT_EQ(settings.appToken, "app");
    const auto& tokens = settings.GetEventTokens();
    EXPECT_EQ(tokens, (std::map<std::string, std::string>{{"session_start", "t1"}, {"level_up", "t2"}}));
    // The same map object is returned again, so the table is not rebuilt and the complaint below
    // stays at one after two calls.
    EXPECT_EQ(&settings.GetEventTokens(), &tokens);
    EXPECT_EQ(log.Count(loom::LogLevel::Error, "[AdjustManager] eventToken with name: session_start already exists!"), 1u);
}

TEST(FirebaseSettings, AnAssetKeepsTheDefaultsOfTheFieldsItLeavesOut) {
    Modules::Firebase::QbFirebaseSettings settings;
    // Only two fields are present. Reading fills those and leaves the others as the constructor
    // set them, so a short asset does not reset the cache expiration to zero.
    FieldsFromJson(nlohmann::json::parse(R"({"firebaseIdFetchRetryDelay": 500,
        "defaultValues": [{"key": "k", "value": "v", "description": "d"}]})"),
                   settings);
    EXPECT_EQ(settings.FirebaseIdFetchRetryDelay(), 500);
    EXPECT_EQ(settings.CacheExpiration(), 3600);
    EXPECT_EQ(settings.FirebaseMessagingTopic(), "default");
    ASSERT_EQ(settings.DefaultValues().size(), 1u);
    EXPECT_EQ(settings.DefaultValues()[0].value, "v");
}

// The back-ends keep what they are given; Adjust reports its start within Initialize, Firebase only
// once its modules have started (frames later).
TEST(AnalyticsBackEnds, BackEndsKeepTheirInputsAndReportTheirStartAsTheySay) {
    loom::ScopedDataFolder folder;
    // Both managers keep state for the whole process, so they are reset here and again at the end.
    Modules::Firebase::FirebaseManager::ResetForTesting();
    Modules::Adjust::QbAdjustManager::ResetForTesting();
    // The order matters: index 1 is taken as Adjust and index 0 as Firebase further down.
    std::vector<std::shared_ptr<Abs::IAnalyticsService>> backEnds{
        std::make_shared<Modules::Firebase::FirebaseAnalyticsServiceImplementor>(Modules::Firebase::QbFirebaseSettings{}),
        std::make_shared<Modules::Adjust::AdjustAnalyticsServiceImplementor>(Modules::Adjust::QbAdjustSettings{})};
    for (const auto& backEnd : backEnds) {
        std::vector<InitializationStatus> reports;
        // Subscribed before Initialize, because Adjust reports from inside that call and a later
        // handler would miss it.
        backEnd->OnServiceInitialized() += [&](IInitializable* service, InitializationStatus status) {
            // The event has to name the back-end itself, seen through its IInitializable base.
            EXPECT_EQ(service, static_cast<IInitializable*>(backEnd.get()));
            reports.push_back(status);
        };
        backEnd->SetUserConsent(true);
        backEnd->SetDeviceId("device");
        backEnd->Initialize();
        // For Firebase these calls arrive before it has reported its start, and it has to accept
        // them all the same.
        backEnd->SendEvent("session_start", {{"session_id", "1"}});
        backEnd->SendConversionEvent("ad_impression", {{"value", 0.5f}});
        backEnd->SendImpressionEvent("impression", "{}", "unit", 0.1f, "s");
        backEnd->SetUserProperty("p", "v");
        const bool isAdjust = backEnd == backEnds[1];
        // Exactly one Success from Adjust by now, and nothing yet from Firebase.
        EXPECT_EQ(reports, isAdjust ? std::vector<InitializationStatus>{InitializationStatus::Success}
                                    : std::vector<InitializationStatus>{});
        EXPECT_TRUE(backEnd->IsAsyncWorkAvailable());
        EXPECT_FALSE(backEnd->IsAsyncInitializationEnabled());
    }
    auto firebase = std::static_pointer_cast<Modules::Firebase::FirebaseAnalyticsServiceImplementor>(backEnds[0]);
    EXPECT_EQ(firebase->SavedDeviceId(), "device");
    // Lets background work finish first, so that none of it overlaps the resets below or the
    // removal of the data folder.
    Modules::Analytics::WorkerTasks::WaitIdle();
    Modules::Firebase::FirebaseManager::ResetForTesting();
    Modules::Adjust::QbAdjustManager::ResetForTesting();
}

}  // namespace
