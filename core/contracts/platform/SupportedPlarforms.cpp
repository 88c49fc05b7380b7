/*
 * Turns a platform flag value into its member name for text output.
 */
#include "core/contracts/platform/SupportedPlarforms.h"

namespace Modules::General {

std::string ToString(SupportedPlarforms value) {
    switch (value) {
        case SupportedPlarforms::None: return "None";
        case SupportedPlarforms::iOS: return "iOS";
        case SupportedPlarforms::Google: return "Google";
        case SupportedPlarforms::Huawei: return "Huawei";
        case SupportedPlarforms::Amazon: return "Amazon";
        case SupportedPlarforms::WebGl: return "WebGl";
        case SupportedPlarforms::All: return "All";
    }
    // Combinations land here as numbers: Google | Huawei is 2 | 4, giving "6". All five flags
    // together make 31, which matches All instead.
    return std::to_string(static_cast<std::int32_t>(value));
}

}  // namespace Modules::General
