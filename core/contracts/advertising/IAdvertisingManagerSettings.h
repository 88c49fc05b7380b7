/*
 * Abstract record of what the advertising manager is set up with. Its first five properties match
 * the parameters of IAdvertisingManager::Initialize in type and order, so a record can supply that
 * call directly. The sixth is a separate switch that Initialize does not take.
 */
#pragma once

#include <memory>
#include <vector>

#include "core/contracts/abtest/IAbTestData.h"
#include "core/contracts/advertising/AdAvailabilityParameter.h"
#include "core/contracts/advertising/AdPlacementModel.h"
#include "core/contracts/advertising/IAdvertisingNecessaryInfo.h"
#include "core/contracts/advertising/IAdvertisingService.h"

namespace Modules::General::Abstraction {

// The advertising manager's settings record, registered by the game.
class IAdvertisingManagerSettings {
public:
    virtual ~IAdvertisingManagerSettings() = default;

    // The vector is a copy, but its pointers share the same services. Adding a network therefore
    // means passing a whole new list to SetAdServices, while a change made to a service through
    // the copy is seen by all its holders.
    virtual std::vector<std::shared_ptr<IAdvertisingService>> AdServices() const = 0;
    virtual void SetAdServices(std::vector<std::shared_ptr<IAdvertisingService>> value) = 0;
    virtual std::shared_ptr<IAdvertisingNecessaryInfo> AdvertisingInfo() const = 0;
    virtual void SetAdvertisingInfo(std::shared_ptr<IAdvertisingNecessaryInfo> value) = 0;
    virtual std::vector<std::shared_ptr<IAdvertisingAbTestData>> AbTestData() const = 0;
    virtual void SetAbTestData(std::vector<std::shared_ptr<IAdvertisingAbTestData>> value) = 0;
    // Placements refer to these by name through AvailabilityParametersKeys, so the two lists have
    // to be changed together.
    virtual std::vector<std::shared_ptr<AdAvailabilityParameter>> AdAvailabilityParameters() const = 0;
    virtual void SetAdAvailabilityParameters(std::vector<std::shared_ptr<AdAvailabilityParameter>> value) = 0;
    virtual std::vector<std::shared_ptr<AdPlacementModel>> AdvertisingPlacements() const = 0;
    virtual void SetAdvertisingPlacements(std::vector<std::shared_ptr<AdPlacementModel>> value) = 0;
    virtual bool ShouldSendMarketingOptimizationEvents() const = 0;
    virtual void SetShouldSendMarketingOptimizationEvents(bool value) = 0;
};

MODULES_INTERFACE(IAdvertisingManagerSettings, "Modules.General.Abstraction.IAdvertisingManagerSettings")

}  // namespace Modules::General::Abstraction
