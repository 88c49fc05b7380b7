#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analytics/abtest/ApiClient.h"
#include "analytics/abtest/IAbTestServiceSettings.h"
#include "core/contracts/abtest/IAbTestService.h"
#include "core/startup/IInitializableService.h"
#include "core/startup/InitQueueServiceAttribute.h"
#include "core/system/Event.h"
#include "core/system/Task.h"

namespace AbTest {

enum class AbTestServiceStatus { None = 0, Starting = 1, Ready = 2 };

// The start-up service that fetches the manifest once a start, within the settings' time limit, and
// fills the registered test-data objects from it. Its completion is reported on the main thread, also
// after a failed start, and only once.
class AbTestService : public Modules::General::Abstraction::IAbTestService, public Modules::General::IInitializableService {
public:
    static constexpr const char* AbServiceDataStorage = "ab_service_data_storage";
    static constexpr const char* TestUrlToggleState = "test_url_toggle_state";

    static Modules::General::Event<void()>& OnAbTestServiceInitialized();
    // A service object of its own, made on first use (the queue's service is another object).
    static AbTestService& Instance();
    // Tests: the next Instance() is a new object.
    static void ResetInstanceForTesting();

    // Appends one JSON text to the file at `path`: the objects' properties merged in order into one
    // object (a later value replaces an earlier one; lists are merged as a union, objects member by
    // member). Objects of a class without a property record add nothing. False (logged) when the file
    // cannot be written.
    static bool DumpTestsData(const std::filesystem::path& path,
                              const std::vector<std::shared_ptr<Modules::General::Abstraction::IAbTestData>>& objects);

    bool IsReady() const override { return status_ == AbTestServiceStatus::Ready; }
    AbTestServiceStatus Status() const { return status_; }
    TestsDataMap TestsData() const override;
    void SetTestsData(TestsDataMap value) override;
    bool ShouldUseTestUrl() const override;
    void SetShouldUseTestUrl(bool value) override;
    std::shared_ptr<Modules::General::Abstraction::IAbTestManifestModel> RemoteManifestModel() const override {
        return remoteManifestModel_;
    }
    std::string GetDefaultGroupName() override { return ApiClient::V2::AbTestManifest::DefaultGroupName; }
    std::string CurrentGroupName() const override { return apiClient_ ? apiClient_->LocalManifestGroup() : ""; }
    std::shared_ptr<Modules::General::Abstraction::IAbTestData> GetTestDataByType(const Modules::General::Type& type) override;

    std::shared_ptr<Modules::General::Abstraction::IAbTestServiceData> LoadServiceData() override;
    void SaveServiceData(const AbTestServiceData& data);
    void SetManifest(std::shared_ptr<Modules::General::Abstraction::IAbTestManifestModel> model, const std::string& groupName,
                     const nlohmann::json& groupData, const std::string& eTag) override;
    // Removes the A/B keys only; the player's other preferences stay.
    void ResetAbTestData() override;

    void InitializeService(Modules::General::Ioc::IServiceContainer& container, CompleteCallback onCompleteCallback,
                           ErrorCallback onErrorCallback) override;
    // Starts InitializeAsync; `callback` runs on the calling thread's dispatch context when it ends.
    void Initialize(std::shared_ptr<IAbTestServiceSettings> settings, std::function<void()> callback);
    Modules::General::Task<> InitializeAsync(std::shared_ptr<IAbTestServiceSettings> settings);

private:
    std::shared_ptr<AbTestServiceData> LoadRecord();

    AbTestServiceStatus status_ = AbTestServiceStatus::None;
    std::shared_ptr<IAbTestServiceSettings> settings_;
    std::shared_ptr<IApiClient> apiClient_;
    std::shared_ptr<ApiClient::V2::AbTestManifestModel> remoteManifestModel_;
    std::shared_ptr<AbTestServiceData> serviceData_;
    Modules::General::Task<> running_;
};

MODULES_TYPE(AbTestService, "AbTest.AbTestService",
             .Bases<Modules::General::Abstraction::IAbTestService, Modules::General::IInitializableService>()
                 .Attribute(Modules::General::InitQueueServiceAttribute::Of<Modules::General::Abstraction::IAbTestService>(-202)))

}  // namespace AbTest
