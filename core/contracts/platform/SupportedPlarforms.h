#pragma once

#include <cstdint>
#include <string>

namespace Modules::General {

// Store builds a start-up entry is used in ("Plarforms" is the name the configuration assets carry).
enum class SupportedPlarforms : std::int32_t {
    None = 0,
    iOS = 1,
    Google = 2,
    Huawei = 4,
    Amazon = 8,
    WebGl = 16,
    All = 31,
};

constexpr SupportedPlarforms operator|(SupportedPlarforms a, SupportedPlarforms b) { return static_cast<SupportedPlarforms>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b)); }
constexpr SupportedPlarforms operator&(SupportedPlarforms a, SupportedPlarforms b) { return static_cast<SupportedPlarforms>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b)); }
constexpr SupportedPlarforms operator~(SupportedPlarforms a) { return static_cast<SupportedPlarforms>(~static_cast<std::int32_t>(a)); }
constexpr SupportedPlarforms& operator|=(SupportedPlarforms& a, SupportedPlarforms b) { return a = a | b; }
constexpr SupportedPlarforms& operator&=(SupportedPlarforms& a, SupportedPlarforms b) { return a = a & b; }
// True when every bit of `flags` is set in `value`.
constexpr bool HasFlag(SupportedPlarforms value, SupportedPlarforms flags) { return (value & flags) == flags; }

// Member name; the decimal value for a value that names no member (a combination included).
std::string ToString(SupportedPlarforms value);

}  // namespace Modules::General
