#pragma once

#include <cstdint>
#include <string>

namespace Modules::General::Abstraction::GooglePlayGameServices {

// Time scope of a leaderboard on the social-platform side.
enum class TimeScope : std::int32_t {
    Today = 0,
    Week = 1,
    AllTime = 2,
};

// Member name; the decimal value for a value that names no member.
std::string ToString(TimeScope value);

}  // namespace Modules::General::Abstraction::GooglePlayGameServices
