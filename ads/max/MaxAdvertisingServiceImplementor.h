#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/contracts/advertising/IAdvertisingService.h"
#include "core/contracts/advertising/IEventAds.h"
#include "core/system/TypeBuilder.h"

namespace Modules::Max {

// The mediation ad network ("max"). This build carries no mediation SDK: the service has no ad kinds, so
// no ad of any kind is ever available through it, and its start reports Skipped, which leaves it out of
// the advertising manager's usable networks without failing the manager's start.
class MaxAdvertisingServiceImplementor : public General::Abstraction::IAdvertisingService {
public:
    static constexpr const char* kServiceName = "max";

    MaxAdvertisingServiceImplementor() = default;

    bool IsSupportedByCurrentPlatform() const override { return true; }
    std::string ServiceName() const override { return kServiceName; }
    std::vector<std::shared_ptr<Advertising::IEventAds>> SupportedAdsModules() const override { return {}; }

    ServiceInitializedEvent& OnServiceInitialized() override { return onServiceInitialized_; }
    bool IsAsyncInitializationEnabled() const override { return false; }
    void PreInitialize() override {}
    void SetUserConsent(bool isConsentAvailable) override;
    void Initialize() override;

    // The last consent given (false until one is).
    bool HasUserConsent() const { return hasUserConsent_; }

private:
    ServiceInitializedEvent onServiceInitialized_;
    bool hasUserConsent_ = false;
};

MODULES_TYPE(MaxAdvertisingServiceImplementor, "Modules.Max.MaxAdvertisingServiceImplementor",
             .Bases<General::Abstraction::IAdvertisingService>())

}  // namespace Modules::Max
