#pragma once

#include <cstdint>
#include <string>

namespace Modules::General::Abstraction::Privacy {

// Which of the two consent popups a text set belongs to.
enum class SystemPopupType : std::int32_t {
    None = 0,
    First = 1,
    Second = 2,
};

// Member name; the decimal value for a value that names no member.
std::string ToString(SystemPopupType value);

}  // namespace Modules::General::Abstraction::Privacy
