/*
 * Builds the reward settings of a rewarded-video placement at a player level from a map of remote
 * settings, and throws InvalidOperationException when the placement or the level is not
 * acceptable.
 */
#include "ads/manager/AdsRewardedVideoPlacementsController.h"

#include "core/system/Exceptions.h"

namespace Modules::Advertising {

// Never returns false: an unknown placement throws, so GetPlacementSettings can ignore the result.
bool AdsRewardedVideoPlacementsController::IsValidPlacement(const std::string& placement) const {
    if (remoteRewardsSettings.count(placement)) return true;
    throw General::InvalidOperationException("Placement " + placement + " is not valid");
}

std::shared_ptr<AdsRewardedVideoPlacementsController::Settings>
AdsRewardedVideoPlacementsController::GetPlacementSettings(const std::string& placement, std::int32_t level) const {
    IsValidPlacement(placement);
    return GetPlacementSettingsResult(placement, level);
}

std::shared_ptr<AdsRewardedVideoPlacementsController::Settings>
AdsRewardedVideoPlacementsController::GetPlacementSettingsResult(const std::string& placement,
                                                                 std::int32_t level) const {
    // Levels start at 1, so 0 and negative levels are refused before the lookup. A direct call
    // with an unknown placement gets std::out_of_range from at() instead.
    if (level <= 0) throw General::InvalidOperationException("Not valid level for " + placement);
    const auto& settings = remoteRewardsSettings.at(placement);
    auto result = std::make_shared<Settings>();
    result->showAdsState = settings.StateForLevel(level);
    result->reward = settings.RewardValue();
    return result;
}

}  // namespace Modules::Advertising
