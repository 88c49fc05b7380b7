#pragma once

#include <cstdint>
#include <string>

namespace Modules::General::Abstraction {

// Ad kinds; the values are single bits so that kinds combine into a mask.
enum class AdModule : std::int32_t {
    None = 0,
    RewardedVideo = 1,
    Interstitial = 2,
    Banner = 4,
};

constexpr AdModule operator|(AdModule a, AdModule b) { return static_cast<AdModule>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b)); }
constexpr AdModule operator&(AdModule a, AdModule b) { return static_cast<AdModule>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b)); }
constexpr AdModule operator~(AdModule a) { return static_cast<AdModule>(~static_cast<std::int32_t>(a)); }
constexpr AdModule& operator|=(AdModule& a, AdModule b) { return a = a | b; }
constexpr AdModule& operator&=(AdModule& a, AdModule b) { return a = a & b; }
// True when every bit of `flags` is set in `value`.
constexpr bool HasFlag(AdModule value, AdModule flags) { return (value & flags) == flags; }

// Member name; the decimal value for a value that names no member (a combination included).
std::string ToString(AdModule value);

}  // namespace Modules::General::Abstraction
