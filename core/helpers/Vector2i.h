#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace Modules::General {

// An integer 2D vector (grid positions).
struct Vector2i {
    std::int32_t x = 0;
    std::int32_t y = 0;

    static const Vector2i zero, one, left, right, up, down;

    constexpr Vector2i() = default;
    constexpr Vector2i(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}

    // Reads the text form: two integers separated by spaces; any other number of pieces gives zero, a piece
    // that is not an integer gives 0 for its component.
    static Vector2i FromString(std::string_view text);

    loom::Vec3 ConvertToV3() const { return {static_cast<float>(x), static_cast<float>(y), 0.0f}; }

    // The grid (Manhattan) distance.
    static std::int64_t Distance(Vector2i p, Vector2i q);

    constexpr bool operator==(const Vector2i&) const = default;
    constexpr Vector2i operator+(Vector2i o) const {
        return {static_cast<std::int32_t>(static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(o.x)),
                static_cast<std::int32_t>(static_cast<std::uint32_t>(y) + static_cast<std::uint32_t>(o.y))};
    }

    std::int32_t GetHashCode() const { return x ^ y; }
    // x, two spaces, y: "3  -4".
    std::string ToString() const;
};

}  // namespace Modules::General
