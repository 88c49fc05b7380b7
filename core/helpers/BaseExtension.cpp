/*
 * Converts between dotted text and a version of two to four numbers. A negative Build or Revision
 * stands for a part that is absent.
 */
#include "core/helpers/BaseExtension.h"

#include <fmt/format.h>

#include "core/helpers/StringExtension.h"
#include "core/system/Exceptions.h"

namespace Modules::General {

// Build is tested first, so a missing Build hides Revision too: 1, 2, -1, 7 prints "1.2".
std::string Version::ToString() const {
    if (Build < 0) return fmt::format("{}.{}", Major, Minor);
    if (Revision < 0) return fmt::format("{}.{}.{}", Major, Minor, Build);
    return fmt::format("{}.{}.{}.{}", Major, Minor, Build, Revision);
}

// Splits at each dot and checks every piece before the count. "1.2.3" yields 1, 2 and 3, setting
// Build and leaving Revision at its default; "5" parses but is rejected for having one part.
Version BaseExtension::ToVersion(std::string_view text) {
    std::vector<int> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find('.', start);
        const std::string_view piece = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        std::int32_t value = 0;
        if (!StringExtension::TryParseInt(piece, value) || value < 0) {
            throw FormatException("Input string was not in a correct format.");
        }
        parts.push_back(value);
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    if (parts.size() < 2 || parts.size() > 4) throw FormatException("Version string portion was too short or too long.");
    Version version{parts[0], parts[1]};
    if (parts.size() > 2) version.Build = parts[2];
    if (parts.size() > 3) version.Revision = parts[3];
    return version;
}

}  // namespace Modules::General
