/*
 * Turns version text into Version values and orders them, which decides the popup. ParseVersion
 * passes the text to ParseVersionText, which splits it at the dots and gives each piece to
 * ParseComponent. These helpers report failure as a ParseError, and ParseVersion turns that into
 * an exception.
 */
#include "core/contracts/testdata/AbTestPopupData.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "core/system/Exceptions.h"

namespace Modules::General::Abstraction {
namespace {

enum class ParseError { None, Argument, Format, OutOfRange };

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// One component: optional blanks, an optional sign, decimal digits, optional blanks.
ParseError ParseComponent(std::string_view part, std::int32_t& value) {
    std::size_t begin = 0;
    std::size_t end = part.size();
    while (begin < end && IsBlank(part[begin])) ++begin;
    while (end > begin && IsBlank(part[end - 1])) --end;
    part = part.substr(begin, end - begin);
    bool negative = false;
    if (!part.empty() && (part.front() == '+' || part.front() == '-')) {
        negative = part.front() == '-';
        part.remove_prefix(1);
    }
    // Tested after the sign is removed, so a blank piece, a lone "-" and the empty piece after the
    // dot in "14." all fail here.
    if (part.empty()) return ParseError::Format;
    std::int64_t number = 0;
    bool tooLarge = false;
    for (char c : part) {
        if (c < '0' || c > '9') return ParseError::Format;
        // Past the 32-bit maximum the number stops growing, so the 64-bit sum cannot overflow. The
        // scan still goes on: "99999999999x" is a Format error, not OutOfRange.
        if (!tooLarge) {
            number = number * 10 + (c - '0');
            if (number > std::numeric_limits<std::int32_t>::max()) tooLarge = true;
        }
    }
    if (tooLarge) return ParseError::OutOfRange;
    // "-0" passes as 0; any other negative number is refused.
    if (negative && number != 0) return ParseError::OutOfRange;
    value = static_cast<std::int32_t>(number);
    return ParseError::None;
}

ParseError ParseVersionText(std::string_view text, Version& result) {
    if (text.empty()) return ParseError::Argument;
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // The count is tested before the content, so "x" gives Argument while "x.1" gives Format.
    if (parts.size() < 2 || parts.size() > 4) return ParseError::Argument;
    std::int32_t values[4] = {0, 0, -1, -1};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const ParseError error = ParseComponent(parts[i], values[i]);
        // The leftmost bad component decides the error: "-1.x" gives OutOfRange, "x.-1" gives
        // Format. The result is still unwritten at this point.
        if (error != ParseError::None) return error;
    }
    switch (parts.size()) {
        case 2: result = Version{values[0], values[1]}; break;
        case 3: result = Version{values[0], values[1], values[2]}; break;
        default: result = Version{values[0], values[1], values[2], values[3]}; break;
    }
    return ParseError::None;
}

}  // namespace

AbTestPopupData::AbTestPopupData() : targetIosVersion(ParseVersion(DefaultTargetIosVersion)) {}

std::string AbTestPopupData::AttPopupTargetIosVersion() const { return targetIosVersion.ToString(); }

// The assignment runs only after ParseVersion has returned, so an exception leaves the old target
// in place.
void AbTestPopupData::SetAttPopupTargetIosVersion(const std::string& value) { targetIosVersion = ParseVersion(value); }

const Version& AbTestPopupData::CurrentIosVersion() const {
    // This const getter fills the mutable cache on its first call; later calls return the same
    // object.
    if (!currentIosVersion) currentIosVersion = ParseVersion(DefaultCurrentIosVersion);
    return *currentIosVersion;
}

Version AbTestPopupData::ParseVersion(std::string_view text) {
    Version result;
    switch (ParseVersionText(text, result)) {
        case ParseError::None: return result;
        case ParseError::Argument:
            throw ArgumentException("Version string portion was too short or too long.", "input");
        case ParseError::Format:
            throw FormatException("Input string was not in a correct format.");
        case ParseError::OutOfRange:
            throw ArgumentOutOfRangeException("version", "Version's parameters must be greater than or equal to zero.");
    }
    return result;
}

// The first differing component decides: 1.0 against 14.5 gives -1 at once because 1 < 14, so the
// default versions select the consent popup.
int AbTestPopupData::CompareVersions(const Version& a, const Version& b) {
    const int left[] = {a.Major, a.Minor, a.Build, a.Revision};
    const int right[] = {b.Major, b.Minor, b.Build, b.Revision};
    for (int i = 0; i < 4; ++i) {
        if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
    }
    return 0;
}

}  // namespace Modules::General::Abstraction
