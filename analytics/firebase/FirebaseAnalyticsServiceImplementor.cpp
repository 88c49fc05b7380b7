#include "analytics/firebase/FirebaseAnalyticsServiceImplementor.h"

#include "core/helpers/CustomDebug.h"

namespace Modules::Firebase {

namespace {
constexpr const char* kPrefix = "[FirebaseAnalyticsServiceImplementor] ";
}

FirebaseAnalyticsServiceImplementor::FirebaseAnalyticsServiceImplementor(QbFirebaseSettings settings)
    : settings_(std::move(settings)) {}

void FirebaseAnalyticsServiceImplementor::SetUserConsent(bool isConsentAvailable) {
    General::CustomDebug::Log(std::string(kPrefix) + "consent " + (isConsentAvailable ? "True" : "False") +
                     " kept; no Firebase SDK in this build");
}

void FirebaseAnalyticsServiceImplementor::Initialize() {
    General::CustomDebug::Log(std::string(kPrefix) + "no Firebase SDK in this build; the back-end is skipped");
    onServiceInitialized_.Invoke(this, General::InitializationStatus::Skipped);
}

void FirebaseAnalyticsServiceImplementor::SendEvent(const std::string& eventName,
                                                    const General::Abstraction::EventParameters&) {
    General::CustomDebug::Log(std::string(kPrefix) + "event '" + eventName + "' dropped");
}

void FirebaseAnalyticsServiceImplementor::SendConversionEvent(const std::string& eventName,
                                                              const General::Abstraction::ConversionEventParameters&) {
    General::CustomDebug::Log(std::string(kPrefix) + "conversion event '" + eventName + "' dropped");
}

void FirebaseAnalyticsServiceImplementor::SendImpressionEvent(const std::string& eventName, const std::string&,
                                                              const std::string&, float, const std::string&) {
    General::CustomDebug::Log(std::string(kPrefix) + "impression event '" + eventName + "' dropped");
}

void FirebaseAnalyticsServiceImplementor::SetUserProperty(const std::string& propertyName, const std::string&) {
    General::CustomDebug::Log(std::string(kPrefix) + "user property '" + propertyName + "' dropped");
}

}  // namespace Modules::Firebase
