#pragma once

#include <charconv>

namespace Modules::Kiln {

// The double whose shortest text is the float's shortest text, so a JSON writer prints 0.5019608 and
// not 0.501960813999176 for 128/255, and the text reads back to the same float.
inline double SingleAsJsonNumber(float value) {
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    double result = value;
    if (error == std::errc()) std::from_chars(text, end, result);
    return result;
}

}  // namespace Modules::Kiln
