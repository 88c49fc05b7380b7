#pragma once

// Channel edits, packing and hexadecimal text of 32-bit colours.

#include <cstdint>
#include <string>

#include "core/helpers/Color32.h"

namespace Modules::General {

struct Color32Extension {
    // r, g and b drawn in that order from the engine's random source, each in [0, 256); a = 255.
    static Color32 RandomColor();

    static Color32 Set(Color32 c, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        (void)c;
        return {r, g, b, a};
    }
    static Color32 SetR(Color32 c, std::uint8_t value) { c.r = value; return c; }
    static Color32 SetG(Color32 c, std::uint8_t value) { c.g = value; return c; }
    static Color32 SetB(Color32 c, std::uint8_t value) { c.b = value; return c; }
    static Color32 SetA(Color32 c, std::uint8_t value) { c.a = value; return c; }

    // a << 24 | r << 16 | g << 8 | b.
    static std::uint32_t ToUInt(Color32 c) {
        return (static_cast<std::uint32_t>(c.a) << 24) | (static_cast<std::uint32_t>(c.r) << 16) |
               (static_cast<std::uint32_t>(c.g) << 8) | c.b;
    }
    static std::int32_t ToInt(Color32 c) { return static_cast<std::int32_t>(ToUInt(c)); }
    static Color32 ToColor32(std::uint32_t packed) {
        return {static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 8),
                static_cast<std::uint8_t>(packed), static_cast<std::uint8_t>(packed >> 24)};
    }

    // r, g and b each raised by shift and clamped to 255; a unchanged.
    static Color32 Shift(Color32 c, std::uint8_t shift);

    // "#RRGGBBAA" in upper-case hexadecimal.
    static std::string ToHex(Color32 c);

    static float GetBrightness(Color32 c);
    static float GetHue(Color32 c);
    static float GetSaturation(Color32 c);
};

}  // namespace Modules::General
