#pragma once

#include <cstdint>
#include <string>

namespace Modules::General::Abstraction::GooglePlayGameServices {

// Permissions the games service may ask for.
enum class GooglePermission : std::int32_t {
    Profile = 0,
    DriveAppFolder = 1,
    GamesLite = 2,
};

// Member name; the decimal value for a value that names no member.
std::string ToString(GooglePermission value);

}  // namespace Modules::General::Abstraction::GooglePlayGameServices
