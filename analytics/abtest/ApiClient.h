#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "analytics/abtest/AbTestManifest.h"
#include "core/contracts/analytics/IEventLogger.h"
#include "core/system/CancellationToken.h"
#include "core/system/Task.h"

namespace Http {
class EngineHttpClient;
}

namespace AbTest {

// Finds the manifest to use for this start.
class IApiClient {
public:
    virtual ~IApiClient() = default;
    virtual Modules::General::Task<std::shared_ptr<ApiClient::V2::AbTestManifest>> RequestAbTestManifestAsync(
        std::shared_ptr<AbTestServiceData> serviceData, Modules::General::CancellationToken token) = 0;
    virtual std::string LocalManifestGroup() const = 0;
};

}  // namespace AbTest

namespace AbTest::ApiClient::V2 {

// One fetch: the code (-1: the time limit ended it), the manifest read from a 200 body and the tag.
struct DownloadResult {
    std::int32_t code = 0;
    std::shared_ptr<AbTestManifest> manifest;
    std::optional<std::string> eTag;
    // Nothing was asked: no endpoint is set (counted as having no network).
    bool notAsked = false;
};

// The manifest client: keeps the stored manifest, merges a new download into it and sends the
// joining, leaving and configuration events.
class ApiClient : public IApiClient {
public:
    static constexpr const char* AbTestManifestStorage = "ab_test_manifest_storage";

    explicit ApiClient(std::shared_ptr<Modules::General::Abstraction::IEventLogger> eventLogger)
        : eventLogger_(std::move(eventLogger)) {}

    Modules::General::Task<std::shared_ptr<AbTestManifest>> RequestAbTestManifestAsync(
        std::shared_ptr<AbTestServiceData> serviceData, Modules::General::CancellationToken token) override;
    std::string LocalManifestGroup() const override { return localManifestGroup_; }
    const std::shared_ptr<AbTestManifestModel>& RemoteManifestModel() const { return remoteManifestModel_; }

    // Reads a server form and draws the group. A text that is not a JSON object, is nested too deep or
    // too large, or has a member of the wrong type throws (a corrupted reply) and leaves no model.
    std::shared_ptr<AbTestManifest> CreateManifestFromText(const std::string& text);
    // A stored manifest; an unreadable one gives the default manifest (logged). None for null.
    static std::shared_ptr<AbTestManifest> CreateManifestFromJson(const nlohmann::json& json);

    // True for a tag that may go into a header and into the stored manifest.
    static bool IsUsableETag(const std::optional<std::string>& eTag);

protected:
    virtual Modules::General::Task<DownloadResult> DownloadManifestAsync(std::optional<std::string> eTag,
                                                                         Modules::General::CancellationToken token) = 0;

private:
    bool MergeManifests(std::shared_ptr<AbTestManifest>& local, const std::shared_ptr<AbTestManifest>& remote,
                        std::int32_t code, const std::optional<std::string>& eTag);
    void LoadRemoteManifest();
    void SaveRemoteManifest();
    void SendTestJoinedEvent(const AbTestManifest& manifest, AbTestManifestErrorStatus status);
    void SendEventUserBailOutEvent();
    void SendConfigChangedEvent(const AbTestManifest& manifest);

    std::shared_ptr<Modules::General::Abstraction::IEventLogger> eventLogger_;
    std::shared_ptr<AbTestManifestModel> remoteManifestModel_;
    std::string localManifestGroup_;
};

// Fetches the manifest from the server: base URL + "/<platform>/<project>.json" ("/test/..." with the
// test switch on). Plain HTTP is accepted only for a loopback host; the transport verifies HTTPS.
class WebApiClient final : public ApiClient {
public:
    static constexpr const char* TestUrlPrefix = "test";

    WebApiClient(std::shared_ptr<Modules::General::Abstraction::IEventLogger> eventLogger, std::string endpoint,
                 std::string projectName, bool useTestUrl = false);

    std::string ManifestUrl() const;
    // Whether an endpoint may be asked at all: https://..., or http:// to 127.0.0.1, [::1] or localhost.
    static bool IsAllowedEndpoint(const std::string& endpoint);

protected:
    Modules::General::Task<DownloadResult> DownloadManifestAsync(std::optional<std::string> eTag,
                                                                 Modules::General::CancellationToken token) override;

private:
    std::string endpoint_;
    std::string projectName_;
    bool useTestUrl_;
    std::shared_ptr<Http::EngineHttpClient> httpClient_;
};

// Reads the manifest from a text resource packaged with the application, after a second's wait.
class TestApiClient final : public ApiClient {
public:
    TestApiClient(std::shared_ptr<Modules::General::Abstraction::IEventLogger> eventLogger,
                  std::string assetPath = "ab_manifest_test")
        : ApiClient(std::move(eventLogger)), assetPath_(std::move(assetPath)) {}

protected:
    Modules::General::Task<DownloadResult> DownloadManifestAsync(std::optional<std::string> eTag,
                                                                 Modules::General::CancellationToken token) override;

private:
    std::string assetPath_;
};

}  // namespace AbTest::ApiClient::V2
