/*
 * Drives the Adjust SDK from one process-wide state: consent is recorded first, then Initialize
 * starts the SDK, and after that events, ad revenue and application pauses are passed on. Event
 * names are translated to tokens through a settings copy made at the start. The state's mutex is
 * not recursive and Sdk() locks it, so methods copy what they need under the lock, release it, and
 * only then call the SDK or other services.
 */
#include "analytics/adjust/QbAdjustManager.h"

#include <cmath>
#include <mutex>

#include "analytics/adjust/LocalAdjustSdk.h"
#include "analytics/firebase/FirebaseManager.h"
#include "core/helpers/CustomDebug.h"
#include "core/runtime/Scheduler.h"
#include "core/state/CustomPlayerPrefs.h"
#include "engine/os/Log.h"
#include "platform/qbkit/QbApplicationStateRegister.h"
#include "platform/utilities/DeviceInfo.h"

namespace Modules::Adjust {

namespace Abs = General::Abstraction;
using General::CustomDebug;

namespace {

// Everything here is read and written under the mutex. The settings pointer may be copied out and
// used after unlocking, because the object behind it no longer changes once it is published.
struct State {
    std::mutex mutex;
    std::shared_ptr<IAdjustSdk> sdk;
    // Set once a start has been accepted and cleared only by ResetForTesting, so the SDK is
    // configured a single time.
    bool isInitializationStarted = false;
    // Tells whether a decision was made at all; isConsentAllowed holds the decision. A refusal
    // therefore still permits Initialize.
    bool isConsentSpecified = false;
    bool isConsentAllowed = false;
    bool subscribed = false;
    // Empty until GetConversionData has received an attribution from the SDK.
    std::optional<AdjustAttribution> adjustAttribution;
    std::string cachedDeviceId;
    Abs::InstallData cachedInstallData;
    std::shared_ptr<const QbAdjustSettings> settings;
};

State& S() {
    static State* state = new State;  // lives for the process: worker tasks may send during exit
    return *state;
}

const char* Flag(bool value) { return value ? "True" : "False"; }

}  // namespace

QbAdjustManager::InitEvent& QbAdjustManager::OnAdjustInit() {
    static InitEvent event;
    return event;
}

// Creates the local SDK on first demand when none was set. The returned shared pointer keeps the
// object alive for the caller even if SetSdk replaces it meanwhile. Do not call this with the
// state's mutex held.
std::shared_ptr<IAdjustSdk> QbAdjustManager::Sdk() {
    std::lock_guard lock(S().mutex);
    if (!S().sdk) S().sdk = std::make_shared<LocalAdjustSdk>();
    return S().sdk;
}

// An empty pointer makes the next Sdk() call create a new local SDK.
void QbAdjustManager::SetSdk(std::shared_ptr<IAdjustSdk> sdk) {
    std::lock_guard lock(S().mutex);
    S().sdk = std::move(sdk);
}

void QbAdjustManager::SetUserConsent(bool isConsentAvailable) {
    CustomDebug::Log(std::string("[SetUserConsent] QbAdjustManager isConsentAvailable: ") + Flag(isConsentAvailable));
    CustomDebug::Log(std::string("[Adjust] Requested set user consent to ") + Flag(isConsentAvailable));
    {
        std::lock_guard lock(S().mutex);
        S().isConsentAllowed = isConsentAvailable;
    }
    Sdk()->SetMeasurementConsent(isConsentAvailable);
    {
        std::lock_guard lock(S().mutex);
        // Set only after the SDK has received the consent, so an Initialize on another thread
        // cannot pass its check and start the SDK before the first decision has reached it.
        S().isConsentSpecified = true;
    }
    CustomDebug::Log(std::string("[Adjust] Set user consent to ") + Flag(isConsentAvailable));
}

bool QbAdjustManager::Initialize(const QbAdjustSettings& settings, const std::string& deviceId) {
    bool subscribe = false;
    {
        std::lock_guard lock(S().mutex);
        if (S().isInitializationStarted) return false;
        // This refusal comes before isInitializationStarted is set, so a further Initialize can
        // succeed once consent was given.
        if (!S().isConsentSpecified) {
            loom::Log::Error("You should call SetUserConsent method before Initialize!");
            return false;
        }
        S().isInitializationStarted = true;
        S().cachedDeviceId = deviceId;
        auto copy = std::make_shared<QbAdjustSettings>(settings);
        copy->GetEventTokens();  // built here, once, before worker tasks read it
        S().settings = std::move(copy);
        // The decision to subscribe is taken under the lock, the subscription itself happens after
        // it, so the register is not called with the mutex held.
        subscribe = !S().subscribed;
        S().subscribed = true;
    }
    if (subscribe)
        General::QbApplicationStateRegister::AddOnApplicationEnteredBackground(
            General::QbApplicationStateRegister::Handler(&QbAdjustManager::OnApplicationEnteredBackground));

    AdjustConfig config;
    config.appToken = settings.appToken;
    // With debugging enabled the SDK runs in the sandbox and its log level may not be suppressed;
    // otherwise it runs in production with suppression allowed.
    config.environment = CustomDebug::Enable() ? "sandbox" : "production";
    config.allowSuppressLogLevel = !CustomDebug::Enable();
    config.logLevel = "verbose";
    config.urlStrategy = "india";
    config.sendInBackground = true;
    auto sdk = Sdk();
    sdk->AddSessionCallbackParameter("adid", sdk->Adid());
    sdk->Start(config);
    // The adid may not exist yet right after Start, so the user property is sent after a delay. If
    // the SDK still has none by then, GetAdjustUID supplies the stored one.
    General::Scheduler::Instance()->CallMethodWithDelay(
        &S(), General::Action([] { Firebase::FirebaseManager::SetUserProperty("adjust_id", GetAdjustUID()); }),
        AdjustIdDelaySeconds, false);
    // Raised before this method returns and without the lock, so handlers may call back into the
    // manager.
    OnAdjustInit()(true);
    return true;
}

bool QbAdjustManager::Initialize() {
    std::string deviceId;
    General::HelperClasses::DeviceInfo::RequestDeviceId([&](const std::string& id) { deviceId = id; });
    return Initialize(QbAdjustSettings::Instance(), deviceId);
}

// Gives no value for an unknown name. A known name with an empty token gives an empty string,
// which LogRichEvent treats the same way.
std::optional<std::string> QbAdjustManager::GetEventTokenByEventName(const std::string& name) {
    std::shared_ptr<const QbAdjustSettings> settings;
    {
        std::lock_guard lock(S().mutex);
        settings = S().settings;
        if (!settings) {
            // Before the start: the loaded asset, its table built under the lock.
            const auto& tokens = QbAdjustSettings::EventTokens();
            auto it = tokens.find(name);
            if (it == tokens.end()) return std::nullopt;
            return it->second;
        }
    }
    // Read without the lock: the copied pointer keeps the settings alive, and Initialize built the
    // table before publishing them.
    const auto& tokens = settings->GetEventTokens();
    auto it = tokens.find(name);
    if (it == tokens.end()) return std::nullopt;
    return it->second;
}

void QbAdjustManager::LogRichEvent(const std::string& name, const Abs::EventParameters& parameters) {
    const auto token = GetEventTokenByEventName(name);
    if (!token || token->empty()) {
        loom::Log::Warning("[AdjustManager] missed eventToken for event with name: " + name);
        return;
    }
    Sdk()->TrackEvent(*token, parameters);
}

void QbAdjustManager::LogEvent(const std::string& name, const std::optional<std::string>& value) {
    // A missing value is sent as an empty param_1, so the parameter is present either way.
    LogRichEvent(name, {{"param_1", value.value_or("")}});
}

// The event name is ignored; the record is built from the parameters alone. For example value =
// 0.02, ad_unit_name = "u1" and ad_format = "banner" give revenue 0.02, unit u1 and the callback
// parameter ad_format = banner, with network and placement left empty.
void QbAdjustManager::TrackAdRevenue(const std::string&, const Abs::ConversionEventParameters& parameters) {
    AdjustAdRevenue record;
    record.source = AdRevenueSource;
    record.currency = "USD";
    std::string format;
    for (const auto& [key, value] : parameters) {
        // A null "value" is skipped here too, leaving the revenue at 0 without the warning below.
        if (value.is_null()) continue;
        if (key == "value") {
            if (value.is_number() && std::isfinite(value.get<double>())) record.revenue = value.get<double>();
            else loom::Log::Warning("[AdjustManager] ad revenue \"value\" is not a finite number; revenue 0");
            continue;
        }
        // The type check must come first, because get_ref to a string throws for a value of
        // another type.
        if (!value.is_string() || value.get_ref<const std::string&>().empty()) continue;
        const std::string& text = value.get_ref<const std::string&>();
        if (key == "ad_source") record.network = text;
        else if (key == "ad_unit_name") record.unit = text;
        else if (key == "ad_format") format = text;
        else if (key == "placement") record.placement = text;
    }
    // Added even when the format is missing, then as an empty string.
    record.callbackParameters.insert_or_assign("ad_format", format);
    Sdk()->TrackAdRevenue(record);
}

// The SDK's id takes precedence and refreshes the stored copy. While the SDK has none, the copy
// from an earlier call is returned, which is empty if nothing was ever stored.
std::string QbAdjustManager::GetAdjustUID() {
    const std::string adid = Sdk()->Adid();
    const std::string stored = General::CustomPlayerPrefs::GetString(AdjustIdKey);
    if (adid.empty()) return stored;
    // Writes only on a change, so repeated calls do not touch the preferences.
    if (adid != stored) General::CustomPlayerPrefs::SetString(AdjustIdKey, adid, true);
    return adid;
}

std::optional<AdjustAttribution> QbAdjustManager::GetConversionData() {
    {
        std::lock_guard lock(S().mutex);
        if (S().adjustAttribution) return S().adjustAttribution;
    }
    auto fetched = Sdk()->Attribution();
    std::lock_guard lock(S().mutex);
    // The SDK was asked without the lock, so another thread may have stored a result meanwhile;
    // the first one stays. An empty answer is not kept as final, and the next call asks again.
    if (!S().adjustAttribution) S().adjustAttribution = fetched;
    return S().adjustAttribution;
}

// Reads only the cached attribution and does not ask the SDK, so it returns an empty string until
// GetConversionData has obtained one.
std::string QbAdjustManager::GetCampaignName() {
    std::lock_guard lock(S().mutex);
    return S().adjustAttribution ? S().adjustAttribution->campaign : std::string();
}

void QbAdjustManager::SetInstallData(const Abs::InstallData& data) {
    std::lock_guard lock(S().mutex);
    S().cachedInstallData = data;
}

Abs::InstallData QbAdjustManager::CachedInstallData() {
    std::lock_guard lock(S().mutex);
    return S().cachedInstallData;
}

void QbAdjustManager::OnApplicationEnteredBackground(bool enteredBackground) {
    bool allowed = false;
    {
        std::lock_guard lock(S().mutex);
        // Until a consent decision exists, neither pause nor resume reaches the SDK.
        if (!S().isConsentSpecified) return;
        allowed = S().isConsentAllowed;
    }
    auto sdk = Sdk();
    if (enteredBackground) {
        sdk->OnPause();
        return;
    }
    sdk->OnResume();
    // Each return to the foreground repeats the last decision to the SDK, as copied under the lock
    // above.
    sdk->SetMeasurementConsent(allowed);
}

void QbAdjustManager::ResetForTesting() {
    bool subscribed = false;
    {
        std::lock_guard lock(S().mutex);
        // Remembered before the flags are cleared, as it decides whether the background handler
        // must be removed below. Handlers added to OnAdjustInit are not touched by the reset.
        subscribed = S().subscribed;
        auto& s = S();
        s.sdk.reset();
        s.isInitializationStarted = s.isConsentSpecified = s.isConsentAllowed = s.subscribed = false;
        s.adjustAttribution.reset();
        s.cachedDeviceId.clear();
        s.cachedInstallData = {};
        s.settings.reset();
    }
    if (subscribed)
        General::QbApplicationStateRegister::RemoveOnApplicationEnteredBackground(
            General::QbApplicationStateRegister::Handler(&QbAdjustManager::OnApplicationEnteredBackground));
}

}  // namespace Modules::Adjust
