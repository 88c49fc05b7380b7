#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/abtest/IAbTestData.h"
#include "core/contracts/advertising/AdActionResultType.h"
#include "core/contracts/advertising/AdAvailabilityParameter.h"
#include "core/contracts/advertising/AdModule.h"
#include "core/contracts/advertising/AdPlacementModel.h"
#include "core/contracts/advertising/IAdvertisingNecessaryInfo.h"
#include "core/contracts/advertising/IAdvertisingService.h"
#include "core/contracts/advertising/RewardedVideoPlacementSettings.h"
#include "core/startup/IInitializationResultNotifier.h"
#include "core/system/Event.h"

namespace Modules::General::Abstraction {

// The advertising layer: decides per ad kind and placement whether an ad may show and drives the networks.
class IAdvertisingManager : public virtual IInitializationResultNotifier {
public:
    using AdResultEvent = Event<void(AdModule, AdActionResultType)>;
    using AdClickEvent = Event<void(AdModule)>;
    using ResultCallback = std::function<void(AdActionResultType)>;
    // (kind, placement, reason that keeps an ad from showing)
    using AvailabilityCallback =
        std::function<void(AdModule, const std::string& placement, const std::string& reason)>;

    // A network answered a load.
    virtual AdResultEvent& OnAdRespond() = 0;
    virtual AdResultEvent& OnAdShow() = 0;
    virtual AdResultEvent& OnAdHide() = 0;
    virtual AdClickEvent& OnAdClick() = 0;

    virtual void Initialize(const std::vector<std::shared_ptr<IAdvertisingService>>& adServices,
                            const std::shared_ptr<IAdvertisingNecessaryInfo>& advertisingInfo,
                            const std::vector<std::shared_ptr<IAdvertisingAbTestData>>& abTestData,
                            const std::vector<std::shared_ptr<AdAvailabilityParameter>>& adAvailabilityParameters,
                            const std::vector<std::shared_ptr<AdPlacementModel>>& advertisingPlacements) = 0;
    virtual void TryShowAdByModule(AdModule module, const std::string& adShowingPlacement,
                                   ResultCallback callback) = 0;
    virtual void TryHideAdByModule(AdModule module, ResultCallback callback) = 0;
    // True when an ad of that kind may show at that placement now; the callback, when given, receives
    // the reason that keeps an ad from showing.
    virtual bool IsAdModuleByPlacementAvailable(AdModule module, const std::string& placementName,
                                                AvailabilityCallback callback) = 0;
    virtual std::shared_ptr<RewardedVideoPlacementSettings> GetPlacementSettings(const std::string& placement) = 0;
    virtual void LockAd(AdModule adModule, const std::string& reason) = 0;
    virtual void UnlockAd(AdModule adModule, const std::string& reason) = 0;

    // The network service of class T, or empty.
    template <class T>
    std::shared_ptr<T> GetService() {
        return std::dynamic_pointer_cast<T>(GetServiceByType(TypeOf<T>()));
    }
    // The network service whose class is `type`, or empty.
    virtual std::shared_ptr<IAdvertisingService> GetServiceByType(const Type& type) = 0;

    virtual bool IsFullScreenAdShowing() const = 0;
    virtual void CreateInactivityTimer(std::function<bool()> checkCondition) = 0;
};

MODULES_INTERFACE(IAdvertisingManager, "Modules.General.Abstraction.IAdvertisingManager",
                  .Bases<IInitializationResultNotifier>())

}  // namespace Modules::General::Abstraction
