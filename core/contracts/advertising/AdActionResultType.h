#pragma once

#include <cstdint>
#include <string>

namespace Modules::General::Abstraction {

// How an ad request, show or hide ended.
enum class AdActionResultType : std::int32_t {
    Error = 0,
    Success = 1,
    Skip = 2,
    NoInternet = 3,
    NotAvailable = 4,
};

// Member name; the decimal value for a value that names no member.
std::string ToString(AdActionResultType value);

}  // namespace Modules::General::Abstraction
