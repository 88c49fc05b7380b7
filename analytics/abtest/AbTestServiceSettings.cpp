/*
 * Holds the A/B service's options and its test-data objects, keyed by concrete class, and builds
 * the client that fetches the manifest. Both constructors fill the map with the required defaults
 * first, so a later SetTestData call replaces them class by class. CreateApiClient copies the
 * fields as they stand at the call, so the setters must run before it.
 */
#include "analytics/abtest/AbTestServiceSettings.h"

#include "analytics/abtest/ApiClient.h"
#include "core/startup/RequiredAbDataStorage.h"
#include "core/startup/Services.h"
#include "core/state/DataStateService.h"
#include "core/system/Object.h"
#include "engine/os/Log.h"

namespace AbTest::ApiClient::V2 {

using Modules::General::Abstraction::IAbTestData;

AbTestServiceSettings::AbTestServiceSettings() { AddRequiredAbTestData(); }

AbTestServiceSettings::AbTestServiceSettings(std::string testManifestAssetPath)
    : testManifestAssetPath_(std::move(testManifestAssetPath)) {
    AddRequiredAbTestData();
}

AbTestServiceSettings::TestDataList AbTestServiceSettings::TestData() const {
    TestDataList list;
    list.reserve(testsData_.Size());
    for (const auto& entry : testsData_.Entries()) list.push_back(entry.data);
    return list;
}

void AbTestServiceSettings::SetTestData(const TestDataList& value) {
    for (const auto& data : value) {
        if (!data) {
            loom::Log::Error("[AbTestServiceSettings] An empty test-data entry was passed over");
            continue;
        }
        const Modules::General::Object object = Modules::General::ObjectOf(data);
        const Modules::General::Type* type = object.GetType();
        // Getting the interface's own record back means the concrete class has none. Used as a
        // key, it would put unrelated classes in one slot, where each would replace the last.
        if (!type || type == &Modules::General::TypeOf<IAbTestData>()) {
            loom::Log::Error("[AbTestServiceSettings] A test-data object of a class without a type record was passed over");
            continue;
        }
        testsData_.Set(*type, data);
    }
}

std::shared_ptr<IApiClient> AbTestServiceSettings::CreateApiClient() {
    // The lookup happens once, and the flag is set even when nothing is found. The warning thus
    // appears once, and a logger registered later is not picked up by this record.
    if (!loggerLooked_) {
        loggerLooked_ = true;
        eventLogger_ = Modules::General::Services::AnalyticsManager();
        if (!eventLogger_)
            loom::Log::Warning("A/B test service requires analytics service. Please set it up before build release.");
    }
    if (testManifestAssetPath_) return std::make_shared<TestApiClient>(eventLogger_, *testManifestAssetPath_);
    const std::string project = projectName_.empty() ? projectName_ : AbTestServiceUtils::FormatProjectName(projectName_);
    // Read at each call, so flipping the switch affects the next client, not one already built.
    const bool useTestUrl = Modules::General::DataStateService::Instance()->Get<bool>("test_url_toggle_state", false);
    return std::make_shared<WebApiClient>(eventLogger_, endpoint_, project, useTestUrl);
}

void AbTestServiceSettings::AddRequiredAbTestData() {
    for (const Modules::General::Type* type : Modules::General::RequiredAbDataStorage::Instance().GetAllTestDataTypes()) {
        // An object already held wins, so calling this again cannot overwrite what the game has
        // set.
        if (testsData_.Contains(*type)) {
            loom::Log::Error("[AbTestServiceSettings] Test data of type '" + type->FullName() +
                             "' is listed twice; the first one is kept");
            continue;
        }
        std::shared_ptr<IAbTestData> data = type->CreateInstance().As<IAbTestData>();
        if (!data) {
            loom::Log::Error("[AbTestServiceSettings] '" + type->FullName() +
                             "' is not a test-data class with a parameterless constructor; left out");
            continue;
        }
        testsData_.Add(*type, std::move(data));
    }
}

}  // namespace AbTest::ApiClient::V2
