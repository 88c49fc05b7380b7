/*
 * Parses, prints and measures integer grid vectors; FromString can read back what ToString writes,
 * because a run of spaces produces no empty piece.
 */
#include "core/helpers/Vector2i.h"

#include <cstdlib>
#include <vector>

#include "core/helpers/StringExtension.h"

namespace Modules::General {

const Vector2i Vector2i::zero{0, 0};
const Vector2i Vector2i::one{1, 1};
const Vector2i Vector2i::left{-1, 0};
const Vector2i Vector2i::right{1, 0};
const Vector2i Vector2i::up{0, 1};
const Vector2i Vector2i::down{0, -1};

Vector2i Vector2i::FromString(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        if (end > start) pieces.push_back(text.substr(start, end - start));
        // After the last piece end equals text.size(), so start moves past it and the loop stops.
        start = end + 1;
    }
    if (pieces.size() != 2) return zero;
    return {StringExtension::ParseInt(pieces[0], 0), StringExtension::ParseInt(pieces[1], 0)};
}

std::int64_t Vector2i::Distance(Vector2i p, Vector2i q) {
    // Widened to 64 bits before subtracting, since the difference of two 32-bit values may not fit
    // in 32 bits.
    return std::llabs(static_cast<std::int64_t>(p.x) - q.x) + std::llabs(static_cast<std::int64_t>(p.y) - q.y);
}

std::string Vector2i::ToString() const { return std::to_string(x) + "  " + std::to_string(y); }

}  // namespace Modules::General
