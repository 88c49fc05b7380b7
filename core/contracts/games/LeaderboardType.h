#pragma once

#include <cstdint>
#include <string>

namespace Modules::General::Abstraction::GooglePlayGameServices {

// Which rows of a leaderboard to load.
enum class LeaderboardType : std::int32_t {
    CurrentPlayer = 0,
    Centered = 1,
    Top = 2,
};

// Member name; the decimal value for a value that names no member.
std::string ToString(LeaderboardType value);

}  // namespace Modules::General::Abstraction::GooglePlayGameServices
