#pragma once

#include <cstdint>
#include <string>

namespace Modules::General::Abstraction::GooglePlayGameServices {

// State of an achievement as the games service reports it.
enum class AchievementState : std::int32_t {
    Unlocked = 0,
    Revealed = 1,
    Hidden = 2,
};

// Member name; the decimal value for a value that names no member.
std::string ToString(AchievementState value);

}  // namespace Modules::General::Abstraction::GooglePlayGameServices
