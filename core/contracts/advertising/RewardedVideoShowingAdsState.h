#pragma once

#include <cstdint>
#include <string>

namespace Modules::General::Abstraction {

// What a rewarded placement offers the player.
enum class RewardedVideoShowingAdsState : std::int32_t {
    None = 0,
    Rewarded = 1,
    FreeReward = 2,
};

// Member name; the decimal value for a value that names no member.
std::string ToString(RewardedVideoShowingAdsState value);

}  // namespace Modules::General::Abstraction
