/*
 * Measures, shifts and formats colours, for float channels and for byte channels alike. Each
 * formula exists once: byte colours are converted to floats for brightness, hue and saturation,
 * while float colours are converted to bytes for their hexadecimal text. Saturation and hue treat
 * nearly equal channels as grey before they divide.
 */
#include "core/helpers/ColorExtension.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "core/helpers/Color32Extension.h"
#include "core/helpers/NumericExtension.h"
#include "engine/os/Random.h"

namespace Modules::General {

namespace {

std::uint8_t ToByte(float channel) {
    // Clamping comes first because converting an out-of-range float to a byte is undefined. A
    // channel of 0.5 gives 127.5, which rounds to the even 128.
    return static_cast<std::uint8_t>(std::nearbyint(loom::Clamp01(channel) * 255.0f));
}

}  // namespace

bool ColorExtension::Approximately(float a, float b) {
    // The absolute floor matters near zero: for a = b = 0 the relative part is 0, and the strict
    // comparison below would otherwise fail for equal values.
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::fabs(b - a) < tolerance;
}

loom::Color ColorExtension::RandomColor() {
    const float r = loom::Random::Value();
    const float g = loom::Random::Value();
    const float b = loom::Random::Value();
    return {r, g, b, 1.0f};
}

loom::Color ColorExtension::Shift(loom::Color c, float shift) {
    return {loom::Clamp01(c.r + shift), loom::Clamp01(c.g + shift), loom::Clamp01(c.b + shift), c.a};
}

std::string ColorExtension::ToHex(loom::Color c) {
    return Color32Extension::ToHex({ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)});
}

float ColorExtension::GetBrightness(loom::Color c) {
    const float max = std::max({c.r, c.g, c.b});
    const float min = std::min({c.r, c.g, c.b});
    return (max + min) / 2.0f;
}

float ColorExtension::GetSaturation(loom::Color c) {
    const float max = std::max({c.r, c.g, c.b});
    const float min = std::min({c.r, c.g, c.b});
    // Greys leave here, which also keeps black from dividing by a sum of 0.
    if (Approximately(min, max)) return 0.0f;
    // The divisor depends on the brightness: (0.4, 0.2, 0.2) gives 0.2 / 0.6 and (0.8, 0.6, 0.6)
    // gives 0.2 / (2 - 1.4), both about 0.33.
    if ((max + min) / 2.0f <= 0.5f) return (max - min) / (max + min);
    return (max - min) / (2.0f - max - min);
}

float ColorExtension::GetHue(loom::Color c) {
    if (Approximately(c.r, c.g) && Approximately(c.g, c.b)) return 0.0f;
    const float max = std::max({c.r, c.g, c.b});
    const float min = std::min({c.r, c.g, c.b});
    const float delta = max - min;
    float h = 0.0f;
    // The largest channel picks the base in steps of 60 degrees: red 0, green 2, blue 4. The
    // difference of the other two, over delta, moves up to one step either way. For (1, 0, 0.5), h
    // is -0.5, then -30 degrees, and wraps to 330.
    if (Approximately(max, c.r)) {
        h = (c.g - c.b) / delta;
    } else if (Approximately(max, c.g)) {
        h = (c.b - c.r) / delta + 2.0f;
    } else if (Approximately(max, c.b)) {
        h = (c.r - c.g) / delta + 4.0f;
    }
    h *= 60.0f;
    if (h < 0.0f) h += 360.0f;
    return h;
}

Color32 Color32Extension::RandomColor() {
    const int r = loom::Random::Range(0, 256);
    const int g = loom::Random::Range(0, 256);
    const int b = loom::Random::Range(0, 256);
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 255};
}

Color32 Color32Extension::Shift(Color32 c, std::uint8_t shift) {
    // The sum is computed as int, so 250 + 10 reaches the clamp as 260 and becomes 255 instead of
    // wrapping to 4.
    auto up = [shift](std::uint8_t v) { return static_cast<std::uint8_t>(NumericExtension::Clamp(v + shift, 0, 255)); };
    return {up(c.r), up(c.g), up(c.b), c.a};
}

std::string Color32Extension::ToHex(Color32 c) { return fmt::format("#{:02X}{:02X}{:02X}{:02X}", c.r, c.g, c.b, c.a); }

float Color32Extension::GetBrightness(Color32 c) { return ColorExtension::GetBrightness(c.ToColor()); }
float Color32Extension::GetHue(Color32 c) { return ColorExtension::GetHue(c.ToColor()); }
float Color32Extension::GetSaturation(Color32 c) { return ColorExtension::GetSaturation(c.ToColor()); }

}  // namespace Modules::General
