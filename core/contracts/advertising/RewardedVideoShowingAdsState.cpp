/*
 * Gives the state of a rewarded placement as readable text.
 */
#include "core/contracts/advertising/RewardedVideoShowingAdsState.h"

namespace Modules::General::Abstraction {

std::string ToString(RewardedVideoShowingAdsState value) {
    switch (value) {
        case RewardedVideoShowingAdsState::None: return "None";
        case RewardedVideoShowingAdsState::Rewarded: return "Rewarded";
        case RewardedVideoShowingAdsState::FreeReward: return "FreeReward";
    }
    // Only a number cast to the enum without a matching member gets here; 5 gives "5".
    return std::to_string(static_cast<std::int32_t>(value));
}

}  // namespace Modules::General::Abstraction
