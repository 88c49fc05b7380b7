/*
 * Settles which manifest a start uses: the stored one is read, a download is tried, the two are
 * merged, and the result is written back and returned, never null. The web and test clients differ
 * only in how they download; the base class does the rest. The server model is shared state:
 * CreateManifestFromText fills it during the download, MergeManifests looks groups up in it and
 * SaveRemoteManifest writes it out, so these must run in that order. A failed download becomes a
 * code and a status instead of reaching the caller.
 */
#include "analytics/abtest/ApiClient.h"

#include <cctype>
#include <stdexcept>

#include "core/startup/PlatformInfo.h"
#include "core/state/DataStateService.h"
#include "core/system/Exceptions.h"
#include "engine/os/JsonLimits.h"
#include "engine/os/Log.h"
#include "engine/resources/Resources.h"
#include "platform/http/EndpointPolicy.h"
#include "platform/http/EngineHttpClient.h"
#include "platform/http/HttpExtensions.h"
#include "platform/http/Repeaters.h"
#include "platform/http/TaskExtensions.h"

namespace AbTest::ApiClient::V2 {

using Modules::General::CancellationToken;
using Modules::General::DataStateService;
using Modules::General::Task;
using nlohmann::json;

namespace {
constexpr const char* kParseFailedLine = "Failed to parse AB Test manifest. Return default manifest.";

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}
}  // namespace

// An absent tag counts as usable, so callers that need a real one must test for it as well. The
// cast matters where char is signed: a byte such as 0xC3 would be negative there and fail the test
// against 0x20.
bool ApiClient::IsUsableETag(const std::optional<std::string>& eTag) {
    if (!eTag) return true;
    for (char c : *eTag) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return false;
    }
    return true;
}

std::shared_ptr<AbTestManifest> ApiClient::CreateManifestFromText(const std::string& text) {
    // Dropped first, so that a text that fails below cannot leave the model of an earlier reply to
    // be merged or saved.
    remoteManifestModel_.reset();
    std::string why;
    auto root = loom::ParseOutsideJson(text, {}, &why);
    if (!root || !root->is_object()) {
        // The parser gives a reason only when parsing fails. A text such as [1] parses well but is
        // no object, so its reason is set here.
        if (root) why = "the manifest is not a JSON object";
        loom::Log::Error("[ABTest] An error has occured while parsing ABTest manifest: " + why);
        throw std::runtime_error(why);
    }
    remoteManifestModel_ = AbTestManifestModel::FromJson(*root);
    return std::make_shared<AbTestManifest>(remoteManifestModel_->ToManifest());
}

std::shared_ptr<AbTestManifest> ApiClient::CreateManifestFromJson(const json& value) {
    // Null means nothing is stored, which the request treats as a first start. An unreadable
    // manifest gives a default object instead, so it counts as an existing one: no join event is
    // sent and the server's group is not taken over.
    if (value.is_null()) return nullptr;
    try {
        return std::make_shared<AbTestManifest>(AbTestManifest::FromJson(value));
    } catch (const std::exception& error) {
        loom::Log::Error(kParseFailedLine);
        loom::Log::Error(error.what());
        return std::make_shared<AbTestManifest>(AbTestManifest::CreateDefault());
    }
}

Task<std::shared_ptr<AbTestManifest>> ApiClient::RequestAbTestManifestAsync(std::shared_ptr<AbTestServiceData> serviceData,
                                                                            CancellationToken token) {
    const auto& version = serviceData->OptionalManifestVersion();
    // A missing or different format version discards the stored manifest. This has to come before
    // the data is read below, or data of another format would be parsed as the present one.
    if (!version || !SameIgnoringCase(*version, AbTestManifest::FormatVersion)) {
        serviceData->ClearManifest();
        serviceData->SetModified();
    }
    std::shared_ptr<AbTestManifest> local = CreateManifestFromJson(serviceData->ManifestData());

    // Stays 200 when the download throws, because the assignment in the try block is never
    // reached. That keeps the Corrupted status from being overwritten by the check for codes other
    // than 200 further down.
    std::int32_t code = 200;
    auto status = AbTestManifestErrorStatus::None;
    std::shared_ptr<AbTestManifest> remote;
    std::optional<std::string> eTag;
    bool cancelled = false;
    bool notAsked = false;
    bool failed = false;
    std::string failure;
    try {
        std::optional<std::string> sentTag;
        // The tag goes out only together with a readable local manifest: a 304 reply has no body,
        // so without a local copy there would be nothing to use.
        if (local && local->eTag && IsUsableETag(local->eTag)) sentTag = local->eTag;
        DownloadResult result = co_await DownloadManifestAsync(sentTag, token);
        code = result.code;
        notAsked = result.notAsked;
        remote = result.manifest;
        eTag = result.eTag;
    } catch (const Modules::General::OperationCanceledException&) {
        cancelled = true;
    } catch (const std::exception& error) {
        failed = true;
        failure = error.what();
    }
    // A cancelled request gets -1 and so ends as TimedOut or NoInternet below. Any other exception
    // counts as a corrupted reply and also drops the model, so nothing from it is saved.
    if (cancelled) {
        code = -1;
        remote.reset();
        loom::Log::Warning("Failed to request AB Test manifest due to timeout. Return default manifest.");
    } else if (failed) {
        status = AbTestManifestErrorStatus::Corrupted;
        remote.reset();
        remoteManifestModel_.reset();
        loom::Log::Error(failure);
        loom::Log::Error(kParseFailedLine);
    }
    // Checked before the merge, which copies the tag into the manifest that is stored. Without a
    // tag the next request is unconditional.
    if (!IsUsableETag(eTag)) {
        loom::Log::Warning("[ABTest] The server's entity tag holds control characters; it is not kept.");
        eTag.reset();
    }
    // Every code but 200 lands here: 404 with a network gives TimedOut, and an unset endpoint
    // gives NoInternet whatever the network state. The status is read only when there is no local
    // manifest, so for a 304 answering a sent tag it has no effect.
    if (code != 200)
        status = !notAsked && Http::IsInternetReachable() ? AbTestManifestErrorStatus::TimedOut
                                                          : AbTestManifestErrorStatus::NoInternet;

    const bool changed = MergeManifests(local, remote, code, eTag);
    bool store = changed;
    // Still empty after the merge: nothing was stored and nothing usable arrived. Storing the
    // default makes later starts find a local manifest, so the join event is not repeated and the
    // merge no longer takes a group from the server.
    if (!local) {
        local = std::make_shared<AbTestManifest>(AbTestManifest::CreateDefault());
        SendTestJoinedEvent(*local, status);
        store = true;
    }
    if (store) {
        serviceData->SetManifestVersion(AbTestManifest::FormatVersion);
        serviceData->SetManifestData(local->ToJson());
        serviceData->SetModified();
    }
    // A 304 brings no body, so the model comes from the copy saved after an earlier 200. With
    // other codes the model is left as it is.
    if (code == 200) SaveRemoteManifest();
    else if (code == 304) LoadRemoteManifest();
    localManifestGroup_ = local->abTestGroupName;
    co_return local;
}

// Returns true when local must be stored. A first manifest is adopted whole, group included. An
// existing one keeps its group and takes only the configuration and tag, since each parsed reply
// draws a group anew and copying it would move the player between groups.
bool ApiClient::MergeManifests(std::shared_ptr<AbTestManifest>& local, const std::shared_ptr<AbTestManifest>& remote,
                               std::int32_t code, const std::optional<std::string>& eTag) {
    if (!remote || code != 200) return false;
    if (!local) {
        local = std::make_shared<AbTestManifest>(*remote);
        local->eTag = eTag;
        SendTestJoinedEvent(*local, AbTestManifestErrorStatus::None);
        return true;
    }
    if (local->abTestGroupName != AbTestManifest::DefaultGroupName) {
        bool present = false;
        // The group must still be a key of the server's test data. With local group "b" and data
        // holding only "a" and "c", the player falls back to the default manifest and the exit
        // event is sent; a missing model or test has the same result.
        if (remoteManifestModel_ && remoteManifestModel_->Test()) {
            const json data = remoteManifestModel_->Test()->Data();
            present = data.is_object() && data.contains(local->abTestGroupName);
        }
        if (!present) {
            local = std::make_shared<AbTestManifest>(AbTestManifest::CreateDefault());
            SendEventUserBailOutEvent();
        }
    }
    // Read after the possible fallback, so the comparison is then with the default's version.
    // Going from "3" to "4" sends the event; "3" to "3" does not, yet the data and tag are still
    // stored.
    const std::optional<std::string> before = local->remoteConfigVersion;
    local->remoteConfigData = remote->remoteConfigData;
    local->remoteConfigVersion = remote->remoteConfigVersion;
    local->eTag = eTag;
    if (local->remoteConfigVersion != before) SendConfigChangedEvent(*local);
    return true;
}

void ApiClient::LoadRemoteManifest() {
    const std::string text = DataStateService::Instance()->Get<std::string>(AbTestManifestStorage, "");
    if (text.empty()) return;
    auto root = loom::ParseOutsideJson(text);
    if (!root || !root->is_object()) {
        loom::Log::Warning("[ABTest] The stored server manifest is unreadable; the current one is kept.");
        return;
    }
    try {
        // If reading throws, the assignment does not happen and the model held so far remains.
        remoteManifestModel_ = AbTestManifestModel::FromJson(*root);
    } catch (const std::exception& error) {
        loom::Log::Warning(std::string("[ABTest] The stored server manifest is unreadable: ") + error.what());
    }
}

void ApiClient::SaveRemoteManifest() {
    // Only a manifest that was read replaces the stored one: the last good form stays after a bad reply.
    if (!remoteManifestModel_) return;
    DataStateService::Instance()->Set<std::string>(AbTestManifestStorage, remoteManifestModel_->ToJson().dump());
}

void ApiClient::SendTestJoinedEvent(const AbTestManifest& manifest, AbTestManifestErrorStatus status) {
    if (!eventLogger_) return;
    const bool ok = status == AbTestManifestErrorStatus::None;
    std::string group = manifest.abTestGroupName;
    // A successful join without test data is reported under the configuration's alias instead of
    // the group name. After an error the group name is always sent.
    if (ok && manifest.abTestData.is_null()) group = manifest.RemoteConfigAlias();
    Modules::General::Abstraction::EventParameters parameters;
    parameters.insert_or_assign("af_param_test", "");
    parameters.insert_or_assign("af_param_group", group);
    parameters.insert_or_assign("af_param_hc", ok ? "0" : "1");
    parameters.insert_or_assign("af_error_description", AbTestManifestErrorDescription(status));
    eventLogger_->SendEvent("ab_test_join", parameters);
}

void ApiClient::SendEventUserBailOutEvent() {
    if (eventLogger_) eventLogger_->SendEvent("ab_test_exit", {});
}

void ApiClient::SendConfigChangedEvent(const AbTestManifest& manifest) {
    if (!eventLogger_) return;
    Modules::General::Abstraction::EventParameters parameters;
    parameters.insert_or_assign("version", manifest.RemoteConfigAlias());
    eventLogger_->SendEvent("config_change", parameters);
}

// The HTTP client is built from the member, not from the parameter, which has been moved from by
// then. This relies on httpClient_ being declared after endpoint_.
WebApiClient::WebApiClient(std::shared_ptr<Modules::General::Abstraction::IEventLogger> eventLogger, std::string endpoint,
                           std::string projectName, bool useTestUrl)
    : ApiClient(std::move(eventLogger)),
      endpoint_(std::move(endpoint)),
      projectName_(std::move(projectName)),
      useTestUrl_(useTestUrl),
      httpClient_(Http::EngineHttpClient::Create(endpoint_)) {}

bool WebApiClient::IsAllowedEndpoint(const std::string& endpoint) { return Http::IsAllowedEndpoint(endpoint); }

// Gives only the path, as the client already holds the endpoint. For project "game" on Amazon with
// the test switch on it is "/test/amazon/game.json".
std::string WebApiClient::ManifestUrl() const {
    std::string platform;
    switch (Modules::General::PlatformInfo::AndroidTarget()) {
        case Modules::General::AndroidTarget::GooglePlay: platform = "android"; break;
        case Modules::General::AndroidTarget::Amazon: platform = "amazon"; break;
        case Modules::General::AndroidTarget::Huawei: platform = "huawei"; break;
        default: throw Modules::General::NotSupportedException("The platform target has no A/B manifest.");
    }
    return std::string(useTestUrl_ ? "/test/" : "/") + platform + "/" + projectName_ + ".json";
}

Task<DownloadResult> WebApiClient::DownloadManifestAsync(std::optional<std::string> eTag, CancellationToken token) {
    // Tested before the endpoint check, so an unset endpoint is a normal outcome and not an
    // exception. The code stays 0, which makes the merge leave the local manifest alone.
    if (endpoint_.empty()) {
        loom::Log::Info("[ABTest] No A/B manifest endpoint is set; the default manifest is used.");
        DownloadResult none;
        none.notAsked = true;
        co_return none;
    }
    if (!IsAllowedEndpoint(endpoint_))
        throw Modules::General::NotSupportedException("The A/B endpoint '" + endpoint_ +
                                                      "' is refused: plain HTTP only to this machine.");
    auto request = Http::HttpGetRequestExtensions::IfNonMatch(httpClient_->Get(ManifestUrl()), eTag);
    auto repeater = Http::UniformRepeaterExtensions::AddUniformRepeater(request);
    std::shared_ptr<Http::IHttpGetResponse> response = co_await repeater->SendAsync(token);
    DownloadResult result;
    // No response gives code 0, handled like any other failed code. A 200 without a body is parsed
    // as empty text, which throws and so ends as a corrupted reply.
    result.code = response ? response->ResponseCode() : 0;
    if (result.code == 200) result.manifest = CreateManifestFromText(response->Body().value_or(""));
    if (response) result.eTag = response->ETag();
    co_return result;
}

// The tag is ignored, so the resource is read in full each time and 304 never occurs.
Task<DownloadResult> TestApiClient::DownloadManifestAsync(std::optional<std::string>, CancellationToken token) {
    co_await Modules::General::Delay(1000, token);
    DownloadResult result;
    // Holds until the text has been parsed. The parse error is caught here, so a bad resource ends
    // as a failed code, not as the Corrupted status a bad server reply gets.
    result.code = 400;
    const std::optional<std::string> text = loom::Resources::LoadText(assetPath_);
    if (!text) co_return result;
    try {
        result.manifest = CreateManifestFromText(*text);
        result.code = 200;
    } catch (const std::exception&) {
        result.manifest.reset();
    }
    co_return result;
}

}  // namespace AbTest::ApiClient::V2
