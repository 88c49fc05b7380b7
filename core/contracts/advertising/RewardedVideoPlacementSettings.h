#pragma once

#include "core/contracts/advertising/RewardedVideoShowingAdsState.h"

namespace Modules::General::Abstraction {

// What one rewarded placement offers right now.
class RewardedVideoPlacementSettings {
public:
    RewardedVideoShowingAdsState showAdsState = RewardedVideoShowingAdsState::Rewarded;
    float reward = 0.0f;
};

}  // namespace Modules::General::Abstraction
