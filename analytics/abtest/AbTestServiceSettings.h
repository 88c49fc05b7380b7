#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/abtest/IAbTestServiceSettings.h"
#include "core/contracts/abtest/IAbTestData.h"
#include "core/contracts/analytics/IEventLogger.h"
#include "core/system/TypeBuilder.h"

// The A/B service's origin (scheme and host); unset by default, so no manifest is requested unless a
// build names one with -DTAVOLIN_AB_SERVICE_ORIGIN=... or the endpoint is set at run time.
#ifndef TAVOLIN_AB_SERVICE_ORIGIN
#define TAVOLIN_AB_SERVICE_ORIGIN ""
#endif

namespace AbTest::ApiClient::V2 {

// The A/B service's settings record: where the manifest lives, the project's name there, the time limit
// of the request and the test-data objects to fill. A new record already holds one default object of
// every class listed by the RequiredAbDataStorage asset; the game then writes its own objects through
// SetTestData, which replace the defaults of the same classes.
class AbTestServiceSettings : public IAbTestServiceSettings {
public:
    using TestDataList = std::vector<std::shared_ptr<Modules::General::Abstraction::IAbTestData>>;

    static constexpr std::int32_t kDefaultManifestRequestingTimeout = 3;
    static std::string DefaultEndpoint() {
        const std::string origin = TAVOLIN_AB_SERVICE_ORIGIN;
        return origin.empty() ? std::string() : origin + "/v2";
    }

    AbTestServiceSettings();
    // The same, reading the manifest from the packaged text resource at the path instead of the server.
    explicit AbTestServiceSettings(std::string testManifestAssetPath);

    const std::string& Endpoint() const { return endpoint_; }
    void SetEndpoint(std::string value) { endpoint_ = std::move(value); }
    const std::string& ProjectName() const { return projectName_; }
    void SetProjectName(std::string value) { projectName_ = std::move(value); }
    std::int32_t ManifestRequestingTimeout() const override { return manifestRequestingTimeout_; }
    void SetManifestRequestingTimeout(std::int32_t value) { manifestRequestingTimeout_ = value; }
    const std::optional<std::string>& TestManifestAssetPath() const { return testManifestAssetPath_; }

    // The test client with a test manifest path, else the web client (the project name cleaned).
    std::shared_ptr<IApiClient> CreateApiClient() override;

    TestsDataMap& TestsData() override { return testsData_; }
    const TestsDataMap& TestsData() const override { return testsData_; }

    // The held objects in map order.
    TestDataList TestData() const;
    // Stores each object under its own concrete class, replacing an object of that class (which keeps
    // its place) or appending. An empty entry, or one whose class has no type record, is logged and
    // passed over.
    void SetTestData(const TestDataList& value);

    // One default object of each class listed by RequiredAbDataStorage that is not held yet.
    void AddRequiredAbTestData();

private:
    std::string endpoint_ = DefaultEndpoint();
    std::string projectName_;
    std::int32_t manifestRequestingTimeout_ = kDefaultManifestRequestingTimeout;
    std::optional<std::string> testManifestAssetPath_;
    TestsDataMap testsData_;
    std::shared_ptr<Modules::General::Abstraction::IEventLogger> eventLogger_;
    bool loggerLooked_ = false;
};

MODULES_TYPE(AbTestServiceSettings, "AbTest.ApiClient.V2.AbTestServiceSettings", .Bases<IAbTestServiceSettings>())

}  // namespace AbTest::ApiClient::V2
