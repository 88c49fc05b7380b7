#pragma once

#include <cmath>
#include <cstdint>

namespace Modules::General {

struct NumericExtension {
    // min when value is below min; else value when not above max; else max (min wins when min > max).
    template <class T>
    static T Clamp(T value, T min, T max) {
        if (value < min) return min;
        if (!(max < value)) return value;
        return max;
    }

    // The value truncated toward zero at `tail` decimal places, in single precision. When the scaled value
    // does not fit a 32-bit integer (or is not a number) the value is returned unchanged.
    static float Cut(float value, int tail) {
        const float p = std::pow(10.0f, static_cast<float>(tail));
        const float scaled = value * p;
        if (!(scaled > -2147483648.0f && scaled < 2147483648.0f)) return value;
        return static_cast<float>(static_cast<std::int32_t>(scaled)) / p;
    }

    static bool IsEven(std::int32_t value) { return (value & 1) == 0; }
    static bool IsOdd(std::int32_t value) { return (value & 1) != 0; }
};

}  // namespace Modules::General
