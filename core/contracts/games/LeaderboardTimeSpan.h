#pragma once

#include <cstdint>
#include <string>

namespace Modules::General::Abstraction::GooglePlayGameServices {

// Time span of a leaderboard as the native plug-in names it.
enum class LeaderboardTimeSpan : std::int32_t {
    Daily = 0,
    Weekly = 1,
    AllTime = 2,
};

// Member name; the decimal value for a value that names no member.
std::string ToString(LeaderboardTimeSpan value);

}  // namespace Modules::General::Abstraction::GooglePlayGameServices
