#include "analytics/adjust/AdjustAnalyticsServiceImplementor.h"

#include "core/helpers/CustomDebug.h"

namespace Modules::Adjust {

namespace {
constexpr const char* kPrefix = "[AdjustAnalyticsServiceImplementor] ";
}

AdjustAnalyticsServiceImplementor::AdjustAnalyticsServiceImplementor(QbAdjustSettings settings)
    : settings_(std::move(settings)) {}

void AdjustAnalyticsServiceImplementor::SetUserConsent(bool isConsentAvailable) {
    General::CustomDebug::Log(std::string(kPrefix) + "consent " + (isConsentAvailable ? "True" : "False") +
                     " kept; no Adjust SDK in this build");
}

void AdjustAnalyticsServiceImplementor::Initialize() {
    General::CustomDebug::Log(std::string(kPrefix) + "no Adjust SDK in this build; the back-end is skipped");
    onServiceInitialized_.Invoke(this, General::InitializationStatus::Skipped);
}

void AdjustAnalyticsServiceImplementor::SendEvent(const std::string& eventName,
                                                    const General::Abstraction::EventParameters&) {
    General::CustomDebug::Log(std::string(kPrefix) + "event '" + eventName + "' dropped");
}

void AdjustAnalyticsServiceImplementor::SendConversionEvent(const std::string& eventName,
                                                              const General::Abstraction::ConversionEventParameters&) {
    General::CustomDebug::Log(std::string(kPrefix) + "conversion event '" + eventName + "' dropped");
}

void AdjustAnalyticsServiceImplementor::SendImpressionEvent(const std::string& eventName, const std::string&,
                                                              const std::string&, float, const std::string&) {
    General::CustomDebug::Log(std::string(kPrefix) + "impression event '" + eventName + "' dropped");
}

void AdjustAnalyticsServiceImplementor::SetUserProperty(const std::string& propertyName, const std::string&) {
    General::CustomDebug::Log(std::string(kPrefix) + "user property '" + propertyName + "' dropped");
}

}  // namespace Modules::Adjust
