/*
 * Copies the format in one pass, unescaping doubled braces and replacing numbered placeholders
 * with their arguments; malformed input throws, so no partial text is returned.
 */
#include "core/system/StringFormat.h"

#include "core/system/Exceptions.h"

namespace Modules::General {

std::string FormatIndexed(std::string_view format, const std::vector<std::string>& arguments) {
    static const char* kInvalid = "Input string was not in a correct format.";
    std::string out;
    out.reserve(format.size() + 16);
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '}') {
            // The closing brace of a placeholder is consumed further down, so one met here is
            // either doubled or an error.
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            throw FormatException(kInvalid);
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        std::size_t close = format.find('}', i);
        if (close == std::string_view::npos) throw FormatException(kInvalid);
        std::string_view inside = format.substr(i + 1, close - i - 1);
        // Alignment and format parts (",n" ":x") are accepted and ignored.
        std::size_t end = inside.find_first_of(",:");
        std::string_view digits = inside.substr(0, end);
        std::size_t index = 0;
        // The whole part must be digits: for "{0,5:x}" it is "0", while "{}", "{ 0}" and "{-1}"
        // fail, as does a number too big for size_t.
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size())
            throw FormatException(kInvalid);
        if (index >= arguments.size())
            throw FormatException("Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
        out += arguments[index];
        // The loop's ++i then steps past the brace. Inserted text is not scanned again, so braces
        // in arguments stay literal.
        i = close;
    }
    return out;
}

}  // namespace Modules::General
