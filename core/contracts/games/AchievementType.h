#pragma once

#include <cstdint>
#include <string>

namespace Modules::General::Abstraction::GooglePlayGameServices {

// Kind of an achievement ("Standart" is the name the native plug-in uses).
enum class AchievementType : std::int32_t {
    Standart = 0,
    Incremental = 1,
};

// Member name; the decimal value for a value that names no member.
std::string ToString(AchievementType value);

}  // namespace Modules::General::Abstraction::GooglePlayGameServices
