#pragma once

#include <cstdint>
#include <string>

namespace Modules::General::Abstraction {

// The player's answer to the tracking-authorisation request.
enum class UserAuthorizationStatus : std::int32_t {
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    Authorized = 3,
};

// Member name; the decimal value for a value that names no member.
std::string ToString(UserAuthorizationStatus value);

}  // namespace Modules::General::Abstraction
