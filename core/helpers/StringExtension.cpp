/*
 * Helpers that shorten, filter, convert, search and parse text. They work on bytes, and UTF-8 is
 * decoded only where letters change case. Number shortening rewrites digit runs from the right
 * end, while the snake-case conversion decodes, lowers and encodes one code point at a time. The
 * integer parsers share ParseInteger and add their own range checks; ParseFloat follows the same
 * pattern of trimming, taking the sign and requiring that the whole text is used.
 */
#include "core/helpers/StringExtension.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <utility>

namespace Modules::General {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Shortens one run of digits in place. Up to 3 digits stay, 4 to 6 lose three and gain "k", and
// longer runs lose six and gain "M". Digits are cut, not rounded: 1999 becomes 1.9k, 12034 becomes
// 12k, 123456 becomes 123k and 1234567 becomes 1.2M.
void CloseRun(std::string& buffer, std::size_t start, std::size_t length) {
    if (length <= 3) return;
    const std::size_t cut = length < 7 ? 3 : 6;
    const std::string_view suffix = length <= 6 ? "k" : "M";
    const std::size_t firstRemoved = start + length - cut;
    // Kept: everything before the first removed digit, then (for one or two leading digits) a point and
    // the first removed digit unless it is a zero.
    std::string rebuilt = buffer.substr(0, firstRemoved);
    if (length - cut <= 2 && buffer[firstRemoved] != '0') {
        rebuilt += '.';
        rebuilt += buffer[firstRemoved];
    }
    rebuilt.append(suffix);
    rebuilt.append(std::string_view(buffer).substr(firstRemoved + cut));
    buffer = std::move(rebuilt);
}

// UTF-8 decoding of one code point at i; returns the code point and sets len. Malformed bytes read as
// themselves (one byte) so that they pass through unchanged.
char32_t Decode(std::string_view s, std::size_t i, std::size_t& len) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // Tests the bound before reading the byte, so a sequence cut off at the end of the text falls
    // through to the malformed case.
    auto cont = [&](std::size_t k) {
        return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    };
    auto at = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F); };
    if (b0 < 0x80) { len = 1; return b0; }
    // The lead byte gives the high bits and each following byte six more: C3 89 gives (3 << 6) | 9
    // = 0xC9.
    if ((b0 & 0xE0) == 0xC0 && cont(1)) { len = 2; return (static_cast<char32_t>(b0 & 0x1F) << 6) | at(1); }
    if ((b0 & 0xF0) == 0xE0 && cont(1) && cont(2)) {
        len = 3;
        return (static_cast<char32_t>(b0 & 0x0F) << 12) | (at(1) << 6) | at(2);
    }
    if ((b0 & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
        len = 4;
        return (static_cast<char32_t>(b0 & 0x07) << 18) | (at(1) << 12) | (at(2) << 6) | at(3);
    }
    len = 1;
    return 0xFFFFFFFF;  // not a code point: left as it is
}

// Picks the byte count from the size of the code point, the reverse of Decode: 0xE9 is written as
// C3 A9.
void Encode(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Simple (one-to-one) lower-case mapping of the upper-case letters of the Latin, Greek and Cyrillic
// blocks; returns 0 for anything that is not an upper-case letter there.
char32_t LowerOfUpper(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    // 0xD7 is the multiplication sign, which sits among the letters but has no case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    // Must come before the pair rule below, which would turn this even code into 0x131.
    if (c == 0x130) return 'i';
    if (c == 0x178) return 0xFF;
    // Here capitals have even codes and the small letter follows, so 0x100 gives 0x101; an odd
    // code is already small and gives 0. In the ranges of the next rule the capitals are the odd
    // codes.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c % 2 == 0) ? c + 1 : 0;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 1) ? c + 1 : 0;
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 0x25;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 0x3F;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F)) {
        return (c % 2 == 0) ? c + 1 : 0;
    }
    if (c == 0x4C0) return 0x4CF;
    if (c >= 0x4C1 && c <= 0x4CE) return (c % 2 == 1) ? c + 1 : 0;
    return 0;
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Optionally signed decimal integer with blanks around; false when malformed.
bool ParseInteger(std::string_view text, long long& value) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // One sign at most has been taken, so "+-5" fails here, as does a sign alone.
    if (text.empty() || !IsDigit(text.front())) return false;
    unsigned long long magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // The end check refuses trailing characters, as in "12abc".
    if (ec != std::errc{} || end != text.data() + text.size()) return false;
    // The limit also keeps the conversion to long long and the negation from overflowing.
    if (magnitude > (1ULL << 40)) return false;  // far outside every range asked for
    value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    return true;
}

}  // namespace

std::string StringExtension::GetShortNumberForm(std::string_view text) {
    std::string buffer(text);
    std::size_t run = 0;
    // Going from right to left, a rewrite changes only text behind i, so the indexes still to come
    // stay valid: "1234/56789" first becomes "1234/56.7k", then "1.2k/56.7k". Groups split by
    // separators count as separate runs, so "1,234" is unchanged.
    for (std::size_t i = buffer.size(); i-- > 0;) {
        if (IsDigit(buffer[i])) {
            ++run;
            // A run that reaches the start has no character before it to close it.
            if (i == 0) CloseRun(buffer, 0, run);
        } else {
            CloseRun(buffer, i + 1, run);
            run = 0;
        }
    }
    return buffer;
}

std::string StringExtension::RemoveCharsControl(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Without the unsigned cast, UTF-8 bytes from 128 up would be negative where char is
        // signed, and would be dropped.
        if (static_cast<unsigned char>(c) >= 32 || c == ASCII_NL) out += c;
    }
    return out;
}

std::string StringExtension::RemoveChars(std::string_view text, char character) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != character) out += c;
    }
    return out;
}

std::string StringExtension::PascalToSnakeCase(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 5);
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = 1;
        const char32_t cp = Decode(text, i, len);
        const char32_t lower = cp == 0xFFFFFFFF ? 0 : LowerOfUpper(cp);
        if (lower != 0) {
            // Each capital after the start gets its own separator, so a group such as "ID" is
            // split between its letters.
            if (i > 0) out += UNDERSCORE_SYMBOL;
            Encode(out, lower);
        } else {
            out.append(text.substr(i, len));
        }
        i += len;
    }
    return out;
}

std::string StringExtension::ReplaceLastOccurrence(std::string_view source, std::string_view find,
                                                   std::string_view replace) {
    // rfind matches an empty text at the end of the source, which would append the replacement.
    if (find.empty()) return std::string(source);
    const std::size_t at = source.rfind(find);
    if (at == std::string_view::npos) return std::string(source);
    // With "." replaced by "-", "a.b.c" becomes "a.b-c".
    std::string out(source.substr(0, at));
    out.append(replace);
    out.append(source.substr(at + find.size()));
    return out;
}

float StringExtension::ParseFloat(const std::string* text, float defaultValue) {
    return text == nullptr ? defaultValue : ParseFloat(std::string_view(*text), defaultValue);
}

float StringExtension::ParseFloat(std::string_view text, float defaultValue) {
    text = Trim(text);
    std::string_view body = text;
    // from_chars does not accept a leading plus, so the sign is taken off here and a minus is
    // applied at the end.
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) body.remove_prefix(1);
    // Digits or a point must follow the sign: no "inf", "nan" or hexadecimal forms.
    if (body.empty() || !(IsDigit(body.front()) || body.front() == '.')) return defaultValue;
    if (body.size() > 1 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) return defaultValue;
    double value = 0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    if (ec != std::errc{} || end != body.data() + body.size()) return defaultValue;
    // Parsed as double so that the float range can be tested before narrowing: "1e39" gives the
    // default, not infinity.
    if (std::fabs(value) > static_cast<double>(FLT_MAX)) return defaultValue;
    if (text.front() == '-') value = -value;
    return static_cast<float>(value);
}

std::int32_t StringExtension::ParseInt(const std::string* text, std::int32_t defaultValue) {
    return text == nullptr ? defaultValue : ParseInt(std::string_view(*text), defaultValue);
}

std::int32_t StringExtension::ParseInt(std::string_view text, std::int32_t defaultValue) {
    long long value = 0;
    // The sign is already applied, so "-2147483648" is accepted while "2147483648" gives the
    // default.
    if (!ParseInteger(text, value) || value < INT32_MIN || value > INT32_MAX) return defaultValue;
    return static_cast<std::int32_t>(value);
}

bool StringExtension::TryParseInt(std::string_view text, std::int32_t& value) {
    long long parsed = 0;
    // On failure value is left as the caller had it.
    if (!ParseInteger(text, parsed) || parsed < INT32_MIN || parsed > INT32_MAX) return false;
    value = static_cast<std::int32_t>(parsed);
    return true;
}

std::uint16_t StringExtension::ParseUShort(const std::string* text, std::uint16_t defaultValue) {
    return text == nullptr ? defaultValue : ParseUShort(std::string_view(*text), defaultValue);
}

std::uint16_t StringExtension::ParseUShort(std::string_view text, std::uint16_t defaultValue) {
    long long value = 0;
    if (!ParseInteger(text, value) || value < 0 || value > UINT16_MAX) return defaultValue;
    return static_cast<std::uint16_t>(value);
}

int StringExtension::LastIndexOf(std::string_view text, const std::function<bool(char)>& predicate) {
    // The test comes before the decrement, so the unsigned index reaches 0 and stops, and empty
    // text gives -1. The result is a byte position, not a count of characters.
    for (std::size_t i = text.size(); i-- > 0;) {
        if (predicate(text[i])) return static_cast<int>(i);
    }
    return -1;
}

int StringExtension::IndexOf(std::string_view text, const std::function<bool(char)>& predicate) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (predicate(text[i])) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace Modules::General
