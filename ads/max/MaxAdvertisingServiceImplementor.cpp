#include "ads/max/MaxAdvertisingServiceImplementor.h"

#include "core/helpers/CustomDebug.h"

namespace Modules::Max {

void MaxAdvertisingServiceImplementor::SetUserConsent(bool isConsentAvailable) {
    General::CustomDebug::Log(std::string("[SetUserConsent] MaxAdvertisingServiceImplementor isConsentAvailable: ") +
                     (isConsentAvailable ? "True" : "False"));
    hasUserConsent_ = isConsentAvailable;
}

void MaxAdvertisingServiceImplementor::Initialize() {
    General::CustomDebug::Log("[max.ads] initialize");
    General::CustomDebug::Log("[max.ads] no mediation SDK in this build: no ads; skipped");
    onServiceInitialized_.Invoke(this, General::InitializationStatus::Skipped);
}

}  // namespace Modules::Max
