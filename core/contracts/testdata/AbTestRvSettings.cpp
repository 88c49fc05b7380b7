/*
 * Picks a rewarded-video state by player level, from a one-time list first and a repeating list
 * after it, and packs it with the reward value.
 */
#include "core/contracts/testdata/AbTestRvSettings.h"

namespace Modules::General::Abstraction {

AbTestRvSettings::AbTestRvSettings()
    : rewardedMain_{RewardedVideoShowingAdsState::None, RewardedVideoShowingAdsState::FreeReward,
                    RewardedVideoShowingAdsState::None, RewardedVideoShowingAdsState::Rewarded},
      rewardedLoop_{RewardedVideoShowingAdsState::Rewarded, RewardedVideoShowingAdsState::None} {}

RewardedVideoShowingAdsState AbTestRvSettings::StateForLevel(std::int32_t level) const {
    const std::int64_t n = level < 1 ? 1 : level;
    const auto mainLength = static_cast<std::int64_t>(rewardedMain_.size());
    if (n <= mainLength) {
        return rewardedMain_[static_cast<std::size_t>(n - 1)];
    }
    // An empty loop must return here, since the modulo below would divide by zero.
    if (rewardedLoop_.empty()) {
        return RewardedVideoShowingAdsState::None;
    }
    const auto loopLength = static_cast<std::int64_t>(rewardedLoop_.size());
    // With the default lists of 4 and 2 entries, level 5 gives (5 - 4 - 1) % 2 = 0, Rewarded, and
    // level 6 gives 1, None.
    return rewardedLoop_[static_cast<std::size_t>((n - mainLength - 1) % loopLength)];
}

RewardedVideoPlacementSettings AbTestRvSettings::PlacementSettingsForLevel(std::int32_t level) const {
    RewardedVideoPlacementSettings settings;
    settings.showAdsState = StateForLevel(level);
    settings.reward = rewardValue_;
    return settings;
}

}  // namespace Modules::General::Abstraction
