#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/contracts/advertising/RewardedVideoPlacementSettings.h"
#include "core/contracts/testdata/AbTestRvSettings.h"

namespace Modules::Advertising {

// The rewarded-video settings per placement and player level.
class AdsRewardedVideoPlacementsController {
public:
    using Settings = General::Abstraction::RewardedVideoPlacementSettings;

    explicit AdsRewardedVideoPlacementsController(std::map<std::string, General::Abstraction::AbTestRvSettings> map)
        : remoteRewardsSettings(std::move(map)) {}

    // InvalidOperationException "Placement {p} is not valid" or "Not valid level for {p}".
    std::shared_ptr<Settings> GetPlacementSettings(const std::string& placement, std::int32_t level) const;
    bool IsValidPlacement(const std::string& placement) const;
    std::shared_ptr<Settings> GetPlacementSettingsResult(const std::string& placement, std::int32_t level) const;
    static General::Abstraction::AbTestRvSettings DefaultRewardSettings() { return {}; }

private:
    std::map<std::string, General::Abstraction::AbTestRvSettings> remoteRewardsSettings;
};

}  // namespace Modules::Advertising
