/*
 * Turns a store target into its member name for text output.
 */
#include "core/contracts/platform/AndroidTarget.h"

namespace Modules::General {

std::string ToString(AndroidTarget value) {
    switch (value) {
        case AndroidTarget::None: return "None";
        case AndroidTarget::GooglePlay: return "GooglePlay";
        case AndroidTarget::Amazon: return "Amazon";
        case AndroidTarget::Samsung: return "Samsung";
        case AndroidTarget::Huawei: return "Huawei";
    }
    // Reached when no case matched: a cast value of 9 gives "9".
    return std::to_string(static_cast<std::int32_t>(value));
}

}  // namespace Modules::General
