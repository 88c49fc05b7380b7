#pragma once

#include <cstdint>
#include <string>

namespace Modules::General {

// The Android store a build is made for.
enum class AndroidTarget : std::int32_t {
    None = 0,
    GooglePlay = 1,
    Amazon = 2,
    Samsung = 3,
    Huawei = 4,
};

// Member name; the decimal value for a value that names no member.
std::string ToString(AndroidTarget value);

}  // namespace Modules::General
