/*
 * Looks up a country code over HTTP and stores it in the statistics manager. InitializeService
 * fetches the manager and calls Initialize, which answers at once if the country is known or a
 * precondition fails, and otherwise starts the Lookup coroutine. Lookup hands the body of a 200
 * reply to ReadPlaceResponse and reports back on the main thread. The reported bool means that the
 * country was known or the server answered 200, not that a code was found. Settings must be in
 * CurrentSettings before Initialize reads them.
 */
#include "platform/utilities/GeoService.h"

#include <cstdlib>

#include "core/ioc/IServiceContainer.h"
#include "core/system/CancellationToken.h"
#include "core/system/Task.h"
#include "engine/os/Files.h"
#include "engine/os/JsonLimits.h"
#include "engine/os/Log.h"
#include "engine/runtime/MainThreadQueue.h"
#include "platform/http/EndpointPolicy.h"
#include "platform/http/EngineHttpClient.h"
#include "platform/http/HttpExtensions.h"
#include "platform/http/TaskExtensions.h"

namespace Modules::Utilities {

using nlohmann::json;

namespace {
// Tests plain ASCII ranges, so the locale plays no part: "US" and "us" pass, "USA" and "U1" do
// not.
bool IsTwoLetters(const std::string& code) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return code.size() == 2 && letter(code[0]) && letter(code[1]);
}

// The parameters are taken by value because the coroutine outlives the call that starts it; its
// frame keeps the client, the manager and the callback alive across the waits.
General::Task<> Lookup(std::shared_ptr<Http::EngineHttpClient> client, std::string credential,
                       std::shared_ptr<General::Abstraction::IStatisticsManager> statistics,
                       std::function<void(bool)> onComplete) {
    bool answer = false;
    try {
        General::CancellationTokenSource limit;
        // Ends the request after 10000 ms; the cancellation surfaces as the
        // OperationCanceledException caught below.
        limit.CancelAfter(GeoService::kLookupLimitMs);
        auto request = Http::HttpRequestExtensions::SetHeader(client->Get(GeoService::GeoUrl), std::string("Authorization"),
                                                              std::optional<std::string>("Basic " + credential));
        auto response = co_await request->SendAsync(limit.Token());
        limit.Cancel();
        // A null response counts as code 0 and takes the warning branch.
        const std::int32_t code = response ? response->ResponseCode() : 0;
        if (code == 200) {
            // Set before the body is read, so a 200 reply without a usable country still counts as
            // an answer.
            answer = true;
            const GeoService::Answer place = GeoService::ReadPlaceResponse(response->Body().value_or(""));
            if (place.countryCode) statistics->SetCountryCode(*place.countryCode);
        } else {
            loom::Log::Warning("[GeoService] The geo lookup answered " + std::to_string(code) + "; no country stored.");
        }
    } catch (const General::OperationCanceledException&) {
        loom::Log::Warning("[GeoService] The geo lookup took too long; no country stored.");
    } catch (const std::exception& error) {
        loom::Log::Warning(std::string("[GeoService] The geo lookup failed: ") + error.what());
    }
    // Stands after the handlers because co_await is not allowed inside a catch block, and so that
    // success and failure both report from the main thread.
    if (!loom::MainThreadQueue::IsMainThread()) co_await General::SwitchToMainThread();
    onComplete(answer);
}
}  // namespace

GeoService::Settings GeoService::Settings::FromEnvironment() {
    Settings settings;
    if (const char* endpoint = std::getenv("TAVOLIN_GEO_ENDPOINT")) settings.endpoint = endpoint;
    if (const char* credential = std::getenv("TAVOLIN_GEO_CREDENTIAL")) settings.credential = credential;
    return settings;
}

GeoService::Settings GeoService::Settings::ForLaunch(const std::filesystem::path& dataFolder,
                                                    const std::string& endpointOption) {
    Settings settings;
    const std::filesystem::path file = dataFolder / SettingsFileName;
    std::error_code error;
    // The overload with an error code does not throw; a path that cannot be checked is treated
    // like a missing file.
    if (std::filesystem::exists(file, error)) {
        std::string why;
        std::optional<json> root;
        if (auto text = loom::Files::Read(file, loom::Files::kSmallReadLimit)) root = loom::ParseOutsideJson(*text, {}, &why);
        // Dereferences root, so it may be called only after the check below. A member that is
        // absent or not a string gives an empty string.
        auto member = [&root](const char* name) -> std::string {
            auto it = root->find(name);
            return it != root->end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        if (root && root->is_object()) {
            settings.endpoint = member("endpoint");
            settings.credential = member("credential");
        } else {
            // Its content is never logged: it holds the credential.
            loom::Log::Warning(std::string("[GeoService] The geo settings file ") + file.string() + " is unreadable" +
                               (why.empty() ? std::string() : " (" + why + ")") + "; it is ignored.");
        }
    }
    // The layers are merged field by field, and an empty value does not override. A file with
    // endpoint A and credential B, under an environment that sets only endpoint C, gives C with B.
    const Settings environment = FromEnvironment();
    if (!environment.endpoint.empty()) settings.endpoint = environment.endpoint;
    if (!environment.credential.empty()) settings.credential = environment.credential;
    // The launch option replaces the endpoint alone; the credential comes from the file or the
    // environment.
    if (!endpointOption.empty()) settings.endpoint = endpointOption;
    return settings;
}

// The environment is read once, at the first call. The reference is writable, so other settings
// can be assigned over it.
GeoService::Settings& GeoService::CurrentSettings() {
    static Settings settings = Settings::FromEnvironment();
    return settings;
}

// Has three outcomes: not ok, ok without a code, and ok with a code. For example
// {"status":"SUCCESS","place":{"address":{"country_code":"de"}}} gives ok and "de".
GeoService::Answer GeoService::ReadPlaceResponse(const std::string& body) {
    Answer answer;
    std::string why;
    auto root = loom::ParseOutsideJson(body, {}, &why);
    if (!root || !root->is_object()) {
        loom::Log::Warning("[GeoService] The geo reply is not a JSON object" + (why.empty() ? std::string() : ": " + why));
        return answer;
    }
    auto status = root->find("status");
    // Success is written either as the string "SUCCESS" or as the integer 1.
    const bool success = status != root->end() &&
                         ((status->is_string() && *status == "SUCCESS") || (status->is_number_integer() && *status == 1));
    // Warns about a missing status, one of another type, or an unlisted string such as "BUSY". Any
    // integer passes, so 2 is reported as not ok without this warning.
    if (status == root->end() || !(status->is_string() || status->is_number_integer()) ||
        (status->is_string() && *status != "SUCCESS" && *status != "NOT_FOUND" && *status != "FAILED")) {
        loom::Log::Warning("[GeoService] The geo reply has no known status.");
        return answer;
    }
    answer.ok = success;
    if (!success) return answer;
    // Each level is checked before the next is opened, so a missing or wrongly typed one leaves
    // the pointer null. It points into root and is valid only while root lives.
    const json* code = nullptr;
    if (auto place = root->find("place"); place != root->end() && place->is_object())
        if (auto address = place->find("address"); address != place->end() && address->is_object())
            if (auto it = address->find("country_code"); it != address->end()) code = &*it;
    if (!code || !code->is_string() || !IsTwoLetters(code->get<std::string>())) {
        loom::Log::Warning("[GeoService] The geo reply holds no two-letter country code; nothing stored.");
        return answer;
    }
    // The letters are kept in the case the server sent.
    answer.countryCode = code->get<std::string>();
    return answer;
}

// Calls onComplete without testing it, so it must not be empty, and the manager must not be null.
// The refusals and the known-country case call it before this function returns; a lookup calls it
// later.
void GeoService::Initialize(const std::shared_ptr<General::Abstraction::IStatisticsManager>& statisticsManager,
                            std::function<void(bool)> onComplete) {
    if (!statisticsManager->CountryCode().empty()) {
        onComplete(true);
        return;
    }
    if (!Http::IsInternetReachable()) {
        loom::Log::Warning("[GeoService] No network; the country is not looked up.");
        onComplete(false);
        return;
    }
    const Settings& settings = CurrentSettings();
    if (settings.endpoint.empty() || settings.credential.empty()) {
        loom::Log::Warning("[GeoService] No geo endpoint or credential is set; the country is not looked up.");
        onComplete(false);
        return;
    }
    // Checked before the client is created, so the credential is not sent to a refused endpoint.
    if (!Http::IsAllowedEndpoint(settings.endpoint)) {
        loom::Log::Warning("[GeoService] The geo endpoint is refused: plain HTTP only to this machine.");
        onComplete(false);
        return;
    }
    Lookup(Http::EngineHttpClient::Create(settings.endpoint), settings.credential, statisticsManager, std::move(onComplete));
}

void GeoService::InitializeService(General::Ioc::IServiceContainer& container, CompleteCallback onCompleteCallback,
                                   ErrorCallback onErrorCallback) {
    auto statistics = container.GetService<General::Abstraction::IStatisticsManager>();
    // A missing manager is reported as Failed, whereas an unsuccessful lookup is only a Warning.
    if (!statistics) {
        loom::Log::Error("[GeoService] No statistics manager is registered.");
        if (onErrorCallback) onErrorCallback(this, General::InitializationStatus::Failed);
        return;
    }
    // The lambda keeps a plain pointer to this service, which therefore has to outlive a running
    // lookup.
    Initialize(statistics, [this, onCompleteCallback, onErrorCallback](bool ok) {
        if (ok) {
            if (onCompleteCallback) onCompleteCallback();
        } else if (onErrorCallback) {
            onErrorCallback(this, General::InitializationStatus::Warning);
        }
    });
}

}  // namespace Modules::Utilities
