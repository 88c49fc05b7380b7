#pragma once

#include <cstdint>
#include <string>

namespace Modules::General {

// The outcome a service or a back-end reports for its start.
enum class InitializationStatus : std::int32_t {
    None = 0,
    Success = 1,
    Failed = 2,
    Warning = 3,
    Skipped = 4,
};

// Member name ("Failed"); the decimal value for a value that names no member.
std::string ToString(InitializationStatus value);

}  // namespace Modules::General
