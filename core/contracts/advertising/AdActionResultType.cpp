/*
 * Turns an ad result into text through a switch over the named members, with a numeric fallback.
 */
#include "core/contracts/advertising/AdActionResultType.h"

namespace Modules::General::Abstraction {

std::string ToString(AdActionResultType value) {
    switch (value) {
        case AdActionResultType::Error: return "Error";
        case AdActionResultType::Success: return "Success";
        case AdActionResultType::Skip: return "Skip";
        case AdActionResultType::NoInternet: return "NoInternet";
        case AdActionResultType::NotAvailable: return "NotAvailable";
    }
    // Reached only by a number cast to the enum that matches no member: 7 gives "7".
    return std::to_string(static_cast<std::int32_t>(value));
}

}  // namespace Modules::General::Abstraction
