/*
 * Turns an ad kind into text, matching whole values and not single bits.
 */
#include "core/contracts/advertising/AdModule.h"

namespace Modules::General::Abstraction {

std::string ToString(AdModule value) {
    switch (value) {
        case AdModule::None: return "None";
        case AdModule::RewardedVideo: return "RewardedVideo";
        case AdModule::Interstitial: return "Interstitial";
        case AdModule::Banner: return "Banner";
    }
    // A mask lands here: RewardedVideo | Banner is 1 | 4 = 5, which no case matches, so the text
    // is "5".
    return std::to_string(static_cast<std::int32_t>(value));
}

}  // namespace Modules::General::Abstraction
