/*
 * Connects the analytics hub's operations to FirebaseManager and follows ad revenue to send
 * milestone events. Initialize subscribes to the manager's event and starts it;
 * OnFirebaseInitialized then replays the saved install data and device id and reports success.
 * Values set before that moment are only stored, under a mutex that is released before
 * FirebaseManager is called. Events take one path through SendEvent, either directly or on a
 * worker.
 */
#include "analytics/firebase/FirebaseAnalyticsServiceImplementor.h"

#include <charconv>
#include <exception>

#include "analytics/firebase/FirebaseManager.h"
#include "analytics/sinks/WorkerTasks.h"
#include "core/helpers/CustomDebug.h"
#include "core/startup/Services.h"
#include "engine/os/JsonLimits.h"
#include "engine/os/Log.h"
#include "platform/utilities/DeviceInfo.h"

namespace Modules::Firebase {

namespace Abs = General::Abstraction;
using General::InitializationStatus;

FirebaseAnalyticsServiceImplementor::FirebaseAnalyticsServiceImplementor(QbFirebaseSettings settings)
    : settings_(std::move(settings)) {}

// Covers an object destroyed before Firebase has reported; a handler left behind would call into
// freed memory.
FirebaseAnalyticsServiceImplementor::~FirebaseAnalyticsServiceImplementor() {
    FirebaseManager::OnInitialize().Remove(
        FirebaseManager::InitializeEvent::Handler(this, &FirebaseAnalyticsServiceImplementor::OnFirebaseInitialized));
}

void FirebaseAnalyticsServiceImplementor::SetUserConsent(bool isConsentAvailable) {
    FirebaseManager::SetUserConsent(isConsentAvailable);
}

void FirebaseAnalyticsServiceImplementor::Initialize() {
    // Subscribed before the start, so an event raised inside the Initialize call is not missed.
    FirebaseManager::OnInitialize().Add(
        FirebaseManager::InitializeEvent::Handler(this, &FirebaseAnalyticsServiceImplementor::OnFirebaseInitialized));
    // The manager gets a pointer to this object's own settings, not a temporary. On false no event
    // is awaited: the handler is withdrawn, Skipped is reported and no revenue tracker is made.
    if (!FirebaseManager::Initialize(&settings_)) {
        FirebaseManager::OnInitialize().Remove(FirebaseManager::InitializeEvent::Handler(
            this, &FirebaseAnalyticsServiceImplementor::OnFirebaseInitialized));
        onServiceInitialized_(this, InitializationStatus::Skipped);
        return;
    }
    std::shared_ptr<Analytics::AdRevenueAbTestData> testData;
    if (auto abTests = General::Services::AbTestService()) {
        // Missing test data must not stop the start: no service, an exception or a null result all
        // lead to default data below, so the tracker is still created.
        try {
            testData = abTests->GetTestData<Analytics::AdRevenueAbTestData>();
        } catch (const std::exception& error) {
            General::CustomDebug::LogWarning(std::string("[FirebaseAnalyticsServiceImplementor] no ad revenue test data: ") +
                                             error.what());
        }
    }
    if (!testData) testData = std::make_shared<Analytics::AdRevenueAbTestData>();
    adRevenueTracker_ = std::make_shared<Analytics::AdRevenueTracker>(testData);
}

// Unsubscribes first, so one subscription leads to one success report.
void FirebaseAnalyticsServiceImplementor::OnFirebaseInitialized() {
    FirebaseManager::OnInitialize().Remove(
        FirebaseManager::InitializeEvent::Handler(this, &FirebaseAnalyticsServiceImplementor::OnFirebaseInitialized));
    // Set before the two setters below, which would otherwise only store their values again and
    // send nothing.
    isInitialized_.store(true);
    SetInstallData(SavedInstallData());
    std::string deviceId = SavedDeviceId();
    // An id given earlier through SetDeviceId wins; the device is asked only when none was saved.
    if (deviceId.empty()) General::HelperClasses::DeviceInfo::RequestDeviceId([&](const std::string& id) { deviceId = id; });
    SetDeviceId(deviceId);
    onServiceInitialized_(this, InitializationStatus::Success);
}

// Stored in any case, but forwarded only once Firebase is up and consent allows it. An id set
// before the start is sent by OnFirebaseInitialized.
void FirebaseAnalyticsServiceImplementor::SetDeviceId(const std::string& userId) {
    {
        std::lock_guard lock(mutex_);
        savedDeviceId_ = userId;
    }
    if (isInitialized_.load() && FirebaseManager::IsConsentAllowed()) FirebaseManager::SetUserId(userId);
}

std::string FirebaseAnalyticsServiceImplementor::SavedDeviceId() const {
    std::lock_guard lock(mutex_);
    return savedDeviceId_;
}

void FirebaseAnalyticsServiceImplementor::SetInstallData(const Abs::InstallData& data) {
    {
        std::lock_guard lock(mutex_);
        savedInstallData_ = data;
    }
    // The copy is already saved here, so an early call loses nothing: OnFirebaseInitialized passes
    // the saved data through this method again.
    if (!isInitialized_.load() || !FirebaseManager::IsConsentAllowed()) return;
    FirebaseManager::SetUserProperty(InstallUidKey, data.uid);
    FirebaseManager::SetUserProperty(InstallDateKey, data.date);
}

Abs::InstallData FirebaseAnalyticsServiceImplementor::SavedInstallData() const {
    std::lock_guard lock(mutex_);
    return savedInstallData_;
}

// Wraps each text value as a JSON value, so plain events share the path of the conversion events.
void FirebaseAnalyticsServiceImplementor::SendEvent(const std::string& eventName, const Abs::EventParameters& parameters) {
    Abs::ConversionEventParameters converted;
    converted.reserve(parameters.size());
    for (const auto& [key, value] : parameters) converted.insert_or_assign(key, value);
    SendEvent(eventName, converted);
}

void FirebaseAnalyticsServiceImplementor::SendEvent(const std::string& eventName,
                                                    const Abs::ConversionEventParameters& parameters) {
    if (!isAsyncWorkAvailable_) {
        FirebaseManager::LogEvent(eventName, parameters);
        return;
    }
    // The name and parameters are captured by copy, because the caller's references may be gone
    // when the worker runs. The task does not capture this object, so it may outlive it.
    Analytics::WorkerTasks::Run([eventName, parameters] { FirebaseManager::LogEvent(eventName, parameters); });
}

void FirebaseAnalyticsServiceImplementor::SendConversionEvent(const std::string& eventName,
                                                              const Abs::ConversionEventParameters& parameters) {
    SendEvent(eventName, parameters);
}

// Group "demo" and threshold 0.5 give "demo_revenue_0_5".
std::string FirebaseAnalyticsServiceImplementor::MilestoneEventName(const std::string& group, float threshold) {
    char text[32];
    // Gives the shortest text that reads back as the same float, "0.5" where std::to_string writes
    // "0.500000", so the event names stay short and stable.
    auto [end, error] = std::to_chars(text, text + sizeof text, threshold);
    std::string value = error == std::errc() ? std::string(text, end) : std::to_string(threshold);
    // Firebase event names allow letters, digits and underscores, but no dots.
    for (char& c : value)
        if (c == '.') c = '_';
    return group + "_revenue_" + value;
}

// Sends the impression itself first, then adds its revenue to the tracker, which may call back
// with milestones. The JSON record serves only to find the country.
void FirebaseAnalyticsServiceImplementor::SendImpressionEvent(const std::string& eventName,
                                                              const std::string& impressionJsonData,
                                                              const std::string& adIdentifier, float revenue,
                                                              const std::string& sessionId) {
    SendEvent(eventName, Abs::ConversionEventParameters{{"unit_id", adIdentifier},
                                                         {"session_id", sessionId},
                                                         {"value", static_cast<double>(revenue)},
                                                         {"currency", "USD"}});
    // Stays empty when the record is unreadable or has no text "country_code"; the revenue is
    // still counted, under an empty code.
    std::string countryCode;
    if (auto record = loom::ParseOutsideJson(impressionJsonData); record && record->is_object()) {
        if (auto it = record->find("country_code"); it != record->end() && it->is_string()) countryCode = it->get<std::string>();
    }
    General::CustomDebug::Log("Ad Revenue Tracker: impression with country code " + countryCode + ", revenue " +
                              std::to_string(revenue));
    // There is no tracker before Initialize has finished or after a skipped start; the impression
    // event above has been passed on all the same.
    if (!adRevenueTracker_) {
        General::CustomDebug::Log("[FirebaseAnalyticsServiceImplementor] adRevenueTracker not initialized");
        return;
    }
    adRevenueTracker_->AddRevenue(revenue, countryCode, [this](const std::string& group, float threshold) {
        const std::string name = MilestoneEventName(group, threshold);
        General::CustomDebug::Log("Ad Revenue Tracker: send event " + name);
        // The type is spelled out because bare braces would fit both SendEvent overloads. A
        // milestone has no parameters; its name says it all.
        SendEvent(name, Abs::ConversionEventParameters{});
    });
}

void FirebaseAnalyticsServiceImplementor::SetUserProperty(const std::string& propertyName,
                                                          const std::string& propertyValue) {
    FirebaseManager::SetUserProperty(propertyName, propertyValue);
}

}  // namespace Modules::Firebase
