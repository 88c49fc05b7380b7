#pragma once

// Channel edits, conversions and hue, saturation and brightness of engine colours (channels 0 to 1).

#include <string>

#include "engine/math/Math.h"

namespace Modules::General {

struct ColorExtension {
    // r, g and b drawn in that order from the engine's random source, each in [0, 1]; a = 1.
    static loom::Color RandomColor();

    static loom::Color Set(loom::Color c, float r, float g, float b, float a) { (void)c; return {r, g, b, a}; }
    static loom::Color SetR(loom::Color c, float value) { c.r = value; return c; }
    static loom::Color SetG(loom::Color c, float value) { c.g = value; return c; }
    static loom::Color SetB(loom::Color c, float value) { c.b = value; return c; }
    static loom::Color SetA(loom::Color c, float value) { c.a = value; return c; }

    // r, g and b each moved by shift (may be negative) and clamped into [0, 1]; a unchanged.
    static loom::Color Shift(loom::Color c, float shift);

    // "#RRGGBBAA": each channel clamped into [0, 1], times 255, rounded half to even.
    static std::string ToHex(loom::Color c);

    // (max + min) / 2 of r, g, b.
    static float GetBrightness(loom::Color c);
    static float GetSaturation(loom::Color c);
    // Degrees in [0, 360); 0 for greys.
    static float GetHue(loom::Color c);

    // The engine's tolerant float equality: the difference is below the larger of 1e-6 times the larger
    // magnitude and 8 times the smallest positive float.
    static bool Approximately(float a, float b);
};

}  // namespace Modules::General
