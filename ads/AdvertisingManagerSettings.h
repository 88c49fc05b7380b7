#pragma once

#include <memory>
#include <vector>

#include "core/contracts/advertising/IAdvertisingManagerSettings.h"
#include "core/system/TypeBuilder.h"

namespace Modules::Advertising {

// The advertising manager's settings record: the ad networks, the player facts, the advertising test
// data and the custom availability parameters and placements. The game fills one at start-up and
// registers it as the singleton of IAdvertisingManagerSettings.
class AdvertisingManagerSettings : public General::Abstraction::IAdvertisingManagerSettings {
public:
    using ServiceList = std::vector<std::shared_ptr<General::Abstraction::IAdvertisingService>>;
    using AbTestDataList = std::vector<std::shared_ptr<General::Abstraction::IAdvertisingAbTestData>>;
    using ParameterList = std::vector<std::shared_ptr<General::Abstraction::AdAvailabilityParameter>>;
    using PlacementList = std::vector<std::shared_ptr<General::Abstraction::AdPlacementModel>>;

    AdvertisingManagerSettings() = default;

    ServiceList AdServices() const override { return adServices_; }
    void SetAdServices(ServiceList value) override { adServices_ = std::move(value); }
    std::shared_ptr<General::Abstraction::IAdvertisingNecessaryInfo> AdvertisingInfo() const override {
        return advertisingInfo_;
    }
    void SetAdvertisingInfo(std::shared_ptr<General::Abstraction::IAdvertisingNecessaryInfo> value) override {
        advertisingInfo_ = std::move(value);
    }
    AbTestDataList AbTestData() const override { return abTestData_; }
    void SetAbTestData(AbTestDataList value) override { abTestData_ = std::move(value); }
    ParameterList AdAvailabilityParameters() const override { return adAvailabilityParameters_; }
    void SetAdAvailabilityParameters(ParameterList value) override { adAvailabilityParameters_ = std::move(value); }
    PlacementList AdvertisingPlacements() const override { return advertisingPlacements_; }
    void SetAdvertisingPlacements(PlacementList value) override { advertisingPlacements_ = std::move(value); }
    bool ShouldSendMarketingOptimizationEvents() const override { return shouldSendMarketingOptimizationEvents_; }
    void SetShouldSendMarketingOptimizationEvents(bool value) override { shouldSendMarketingOptimizationEvents_ = value; }

    // Seconds an accepted full-screen show may go without a notice from its network before it is closed
    // as a hide; 0 or less: no guard.
    float ShowGuardSeconds() const { return showGuardSeconds_; }
    void SetShowGuardSeconds(float value) { showGuardSeconds_ = value; }

private:
    ServiceList adServices_;
    std::shared_ptr<General::Abstraction::IAdvertisingNecessaryInfo> advertisingInfo_;
    AbTestDataList abTestData_;
    ParameterList adAvailabilityParameters_;
    PlacementList advertisingPlacements_;
    bool shouldSendMarketingOptimizationEvents_ = false;
    float showGuardSeconds_ = 120.0f;
};

MODULES_TYPE(AdvertisingManagerSettings, "Modules.Advertising.AdvertisingManagerSettings",
             .Bases<General::Abstraction::IAdvertisingManagerSettings>())

}  // namespace Modules::Advertising
