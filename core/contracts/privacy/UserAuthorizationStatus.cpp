/*
 * Turns an authorisation status into text. Named members return inside the switch, so only other
 * numbers reach the last line: 9 gives "9".
 */
#include "core/contracts/privacy/UserAuthorizationStatus.h"

namespace Modules::General::Abstraction {

std::string ToString(UserAuthorizationStatus value) {
    switch (value) {
        case UserAuthorizationStatus::NotDetermined: return "NotDetermined";
        case UserAuthorizationStatus::Restricted: return "Restricted";
        case UserAuthorizationStatus::Denied: return "Denied";
        case UserAuthorizationStatus::Authorized: return "Authorized";
    }
    return std::to_string(static_cast<std::int32_t>(value));
}

}  // namespace Modules::General::Abstraction
