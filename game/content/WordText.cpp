/*
 * Converts between UTF-8 and code points and maps case by ranges of code points. DecodeAt and
 * EncodeAt are the base of the text functions: each walks the bytes, decodes one code point, maps
 * or counts it and moves on, taking a malformed byte as one unit so that the walk makes progress.
 * ToUpperInto repeats the mapping of the string ToUpper with shortcuts for common letters, so the
 * two must change together. ToGridWord builds on ToUpper and then folds accents by language. No
 * state is kept between calls.
 */
#include "game/content/WordText.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace {

using Languages = TvConstants::Languages;

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at pos. On a malformed sequence returns false and leaves pos unchanged.
bool DecodeAt(std::string_view text, std::size_t pos, char32_t& out, std::size_t& size) {
    // The cast matters where char is signed: a byte such as 0xD1 would otherwise turn negative and
    // fail the lead tests. The caller must pass pos inside the text.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        out = lead;
        size = 1;
        return true;
    }
    std::size_t count = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // The lead byte gives the length and the top bits. For "ё", bytes D1 91, the lead leaves 0x11
    // and the loop below makes (0x11 << 6) | 0x11 = 0x451.
    if ((lead & 0xE0) == 0xC0) {
        count = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        count = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        count = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        // Reached by a continuation byte standing alone (0x80 to 0xBF) and by 0xF8 and above.
        return false;
    }
    // A sequence cut off by the end of the text is malformed; the test also keeps the loop from
    // reading past the end.
    if (text.size() - pos < count) return false;
    for (std::size_t i = 1; i < count; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) return false;
        value = (value << 6) | (next & 0x3F);
    }
    // The minimum refuses overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte sequence
    // must reach. Surrogates and values past U+10FFFF are refused here as well.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    out = value;
    size = count;
    return true;
}

bool IsOdd(char32_t c) { return (c & 1u) != 0; }

}  // namespace

// Tests run from low to high code points and the first match returns. Where capitals and small
// letters alternate, the parity of the capital differs by block, so the ranges cannot be merged:
// U+0100 is a capital at an even value, U+0139 one at an odd value.
char32_t WordText::ToUpper(char32_t c, Languages language) {
    const bool turkish = language == Languages::tr;
    if (c < 0x80) {
        if (c == U'i' && turkish) return 0x0130;
        return (c >= U'a' && c <= U'z') ? c - 32 : c;
    }
    // U+00F7 is the division sign in the middle of the letters. ß (U+00DF) lies just below the
    // range and falls through to the end unchanged.
    if (c >= 0x00E0 && c <= 0x00FE) return c == 0x00F7 ? c : c - 32;
    // The capital of ÿ lies outside Latin-1, so the step of 32 does not work for it.
    if (c == 0x00FF) return 0x0178;
    if (c == 0x0131) return U'I';
    if (c >= 0x0100 && c <= 0x0137) return (c != 0x0130 && IsOdd(c)) ? c - 1 : c;
    // Capitals are odd here: U+013A goes to U+0139. U+0138 and U+0149, on either side of the
    // range, have no partner in this scheme and stay.
    if (c >= 0x0139 && c <= 0x0148) return IsOdd(c) ? c : c - 1;
    if (c >= 0x014A && c <= 0x0177) return IsOdd(c) ? c - 1 : c;
    if (c >= 0x0179 && c <= 0x017E) return IsOdd(c) ? c : c - 1;
    if (c == 0x017F) return U'S';
    if (c >= 0x0430 && c <= 0x044F) return c - 32;
    if (c >= 0x0450 && c <= 0x045F) return c - 80;
    // The gap from U+0482 to U+0489 holds signs and combining marks, which have no case.
    if ((c >= 0x0460 && c <= 0x0481) || (c >= 0x048A && c <= 0x04BF) || (c >= 0x04D0 && c <= 0x052F)) {
        return IsOdd(c) ? c - 1 : c;
    }
    if (c >= 0x04C1 && c <= 0x04CE) return IsOdd(c) ? c : c - 1;
    // The partner of U+04CF is U+04C0, just before the alternating pairs, so it needs a line of
    // its own here and in ToLower.
    if (c == 0x04CF) return 0x04C0;
    return c;
}

char32_t WordText::ToLower(char32_t c, Languages language) {
    const bool turkish = language == Languages::tr;
    if (c < 0x80) {
        if (c == U'I' && turkish) return 0x0131;
        return (c >= U'A' && c <= U'Z') ? c + 32 : c;
    }
    if (c >= 0x00C0 && c <= 0x00DE) return c == 0x00D7 ? c : c + 32;
    if (c == 0x0178) return 0x00FF;
    if (c == 0x0130) return U'i';
    if (c >= 0x0100 && c <= 0x0137) return (c != 0x0131 && !IsOdd(c)) ? c + 1 : c;
    if (c >= 0x0139 && c <= 0x0148) return IsOdd(c) ? c + 1 : c;
    if (c >= 0x014A && c <= 0x0177) return IsOdd(c) ? c : c + 1;
    if (c >= 0x0179 && c <= 0x017E) return IsOdd(c) ? c + 1 : c;
    if (c >= 0x0400 && c <= 0x040F) return c + 80;
    if (c >= 0x0410 && c <= 0x042F) return c + 32;
    if ((c >= 0x0460 && c <= 0x0481) || (c >= 0x048A && c <= 0x04BF) || (c >= 0x04D0 && c <= 0x052F)) {
        return IsOdd(c) ? c : c + 1;
    }
    if (c >= 0x04C1 && c <= 0x04CE) return IsOdd(c) ? c + 1 : c;
    if (c == 0x04C0) return 0x04CF;
    return c;
}

namespace {

// Writes c as UTF-8 into out (room for 4 bytes); returns the byte count.
std::size_t EncodeAt(char32_t c, char* out) {
    // Values that UTF-8 cannot carry become U+FFFD, so the result is well-formed and takes three
    // bytes in that case.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        // U+0130 gives C4 B0: 0x130 >> 6 is 4 and the low six bits are 0x30.
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// Maps every code point of the text, handing the bytes of each result (or an invalid byte as it
// stands) to `put(bytes, count)`; stops early when `put` returns false. Returns the number of code
// points handed over, or nothing when stopped.
template <class Map, class Put>
std::optional<std::size_t> MapText(std::string_view text, Map map, Put put) {
    std::size_t letters = 0;
    std::size_t pos = 0;
    char encoded[4];
    while (pos < text.size()) {
        char32_t c = 0;
        std::size_t size = 0;
        if (!DecodeAt(text, pos, c, size)) {
            if (!put(text.data() + pos, 1)) return std::nullopt;
            ++pos;
        } else {
            // EncodeAt fills the buffer while the arguments are worked out, so the bytes are in
            // place before put runs. The buffer is reused for the next code point, so put must
            // copy them.
            if (!put(encoded, EncodeAt(map(c), encoded))) return std::nullopt;
            pos += size;
        }
        ++letters;
    }
    return letters;
}

std::string MapToString(std::string_view text, Languages language, bool upper) {
    std::string out;
    // A first guess only: a Turkish i grows from one byte to two, and the string then grows by
    // itself.
    out.reserve(text.size());
    const auto put = [&out](const char* bytes, std::size_t count) {
        out.append(bytes, count);
        return true;
    };
    if (upper) {
        MapText(text, [language](char32_t c) { return WordText::ToUpper(c, language); }, put);
    } else {
        MapText(text, [language](char32_t c) { return WordText::ToLower(c, language); }, put);
    }
    return out;
}

}  // namespace

std::string WordText::ToUpper(std::string_view text, Languages language) { return MapToString(text, language, true); }

std::string WordText::ToLower(std::string_view text, Languages language) { return MapToString(text, language, false); }

namespace {

// The upper case of the two-byte sequence at pos as its two bytes (lead << 8 | trail) where it is
// a Latin-1 or basic Cyrillic letter whose upper case is two bytes as well (the same in every
// content language); 0 for anything else, which takes the general path.
std::uint16_t UpperOfTwoBytes(std::string_view text, std::size_t pos) {
    // A lead byte at the very end has no trail to read and goes to the general path, which treats
    // it as invalid.
    if (text.size() - pos < 2) return 0;
    const auto lead = static_cast<unsigned char>(text[pos]);
    const auto trail = static_cast<unsigned char>(text[pos + 1]);
    if ((trail & 0xC0) != 0x80) return 0;
    switch (lead) {
        case 0xC3:  // U+00C0..U+00FF: à..þ less ÷ map 32 down; ÿ leaves the block
            // é, C3 A9, becomes C3 89. The trail 0xBF is ÿ, whose capital has the lead C5, so it
            // returns 0 below.
            if (trail >= 0xA0 && trail <= 0xBE && trail != 0xB7) return static_cast<std::uint16_t>(0xC300 | (trail - 0x20));
            if (trail < 0xA0 || trail == 0xB7) return static_cast<std::uint16_t>(0xC300 | trail);
            return 0;
        case 0xD0:  // U+0400..U+043F: а..п map 32 down, the capitals stay
            return static_cast<std::uint16_t>(0xD000 | (trail >= 0xB0 ? trail - 0x20 : trail));
        case 0xD1:  // U+0440..U+045F: р..я to U+0420..U+042F, ѐ..џ to U+0400..U+040F
            // The capitals of this block sit under the lead D0, so the lead changes too: р, D1 80,
            // becomes D0 A0, and ё, D1 91, becomes D0 81.
            if (trail <= 0x8F) return static_cast<std::uint16_t>(0xD000 | (trail + 0x20));
            if (trail <= 0x9F) return static_cast<std::uint16_t>(0xD000 | (trail - 0x10));
            return 0;
        default: return 0;
    }
}

}  // namespace

// The returned view points into out and lives no longer than that buffer. When the result is
// nothing, out may already hold the first part of the text.
std::optional<WordText::Mapped> WordText::ToUpperInto(std::string_view text, Languages language, std::span<char> out) {
    // The same mapping as ToUpper, with ASCII letters mapped in place: the lookups of the play
    // screen run it on every checked word.
    const bool turkish = language == Languages::tr;
    std::size_t size = 0;
    std::size_t letters = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        // A Turkish i needs two bytes, İ as C4 B0, so it is left to the general path, which checks
        // the room for its real size.
        if (byte < 0x80 && !(turkish && byte == 'i')) {
            if (size == out.size()) return std::nullopt;
            out[size++] = static_cast<char>(byte >= 'a' && byte <= 'z' ? byte - 32 : byte);
            ++pos;
        } else if (const auto mapped = UpperOfTwoBytes(text, pos)) {
            // Latin-1 and basic Cyrillic letters, byte for byte, without decoding.
            if (out.size() - size < 2) return std::nullopt;
            out[size++] = static_cast<char>(mapped >> 8);
            out[size++] = static_cast<char>(mapped & 0xFF);
            pos += 2;
        } else {
            char32_t c = 0;
            std::size_t length = 0;
            char encoded[4];
            std::size_t count = 1;
            if (DecodeAt(text, pos, c, length)) {
                count = EncodeAt(ToUpper(c, language), encoded);
            } else {
                // A byte that does not decode is copied as it stands and counts as one letter, as
                // MapText does.
                encoded[0] = text[pos];
                length = 1;
            }
            // size never passes out.size(), so the subtraction cannot wrap around.
            if (out.size() - size < count) return std::nullopt;
            std::memcpy(out.data() + size, encoded, count);
            size += count;
            pos += length;
        }
        ++letters;
    }
    return Mapped{std::string_view(out.data(), size), letters};
}

std::string WordText::ToGridWord(std::string_view text, Languages language) {
    // After upper-casing only capitals need folding below. Decode turns invalid bytes into U+FFFD,
    // so unlike ToUpper this form does not keep them.
    const std::u32string upper = Decode(ToUpper(text, language));
    const bool folds = language == Languages::fr || language == Languages::es || language == Languages::it ||
                       language == Languages::pt;
    std::string out;
    for (char32_t c : upper) {
        if (language == Languages::ru && c == U'\u0401') c = U'\u0415';
        if (language == Languages::tr) {
            // Only these three are folded in Turkish; Ç, Ö and Ü are letters of their own there
            // and stay.
            if (c == U'\u00C2') c = U'A';
            else if (c == U'\u00CE') c = U'\u0130';
            else if (c == U'\u00DB') c = U'U';
        }
        // Spanish Ñ skips the whole switch, so "año" gives "AÑO", while the same Ñ in a French,
        // Italian or Portuguese text becomes N.
        if (folds && !(language == Languages::es && c == U'\u00D1')) {
            switch (c) {
                case U'\u00C0': case U'\u00C1': case U'\u00C2': case U'\u00C3': case U'\u00C4': case U'\u00C5': c = U'A'; break;
                case U'\u00C7': c = U'C'; break;
                case U'\u00C8': case U'\u00C9': case U'\u00CA': case U'\u00CB': c = U'E'; break;
                case U'\u00CC': case U'\u00CD': case U'\u00CE': case U'\u00CF': c = U'I'; break;
                case U'\u00D1': c = U'N'; break;
                case U'\u00D2': case U'\u00D3': case U'\u00D4': case U'\u00D5': case U'\u00D6': c = U'O'; break;
                case U'\u00D9': case U'\u00DA': case U'\u00DB': case U'\u00DC': c = U'U'; break;
                case U'\u00DD': case U'\u0178': c = U'Y'; break;
                // One letter becomes two, so the append here is final and continue skips the one
                // after the switch. "cœur" gives "COEUR", five letters from four: take the length
                // after folding.
                case U'\u0152': out += "OE"; continue;
                case U'\u00C6': out += "AE"; continue;
                default: break;
            }
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::size_t WordText::Length(std::string_view text) {
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t c = 0;
        std::size_t size = 1;
        // Stepping one byte past a bad one lets the walk pick up again at the next well-formed
        // sequence.
        if (!DecodeAt(text, pos, c, size)) size = 1;
        pos += size;
        ++count;
    }
    return count;
}

std::u32string WordText::Decode(std::string_view text) {
    std::u32string out;
    // Each code point takes at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t c = 0;
        std::size_t size = 1;
        if (!DecodeAt(text, pos, c, size)) {
            c = kReplacement;
            size = 1;
        }
        out.push_back(c);
        pos += size;
    }
    return out;
}

std::string WordText::Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) AppendUtf8(out, c);
    return out;
}

// EncodeAt replaces surrogates and values past U+10FFFF by U+FFFD, so what is appended is
// well-formed.
void WordText::AppendUtf8(std::string& out, char32_t c) {
    char encoded[4];
    out.append(encoded, EncodeAt(c, encoded));
}

// Stops at the first bad sequence; an empty text counts as valid.
bool WordText::IsValidUtf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t c = 0;
        std::size_t size = 0;
        if (!DecodeAt(text, pos, c, size)) return false;
        pos += size;
    }
    return true;
}

std::vector<std::string> WordText::SplitLines(std::string_view text) {
    std::vector<std::string> entries;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Comparing bytes is enough: in UTF-8 the bytes of a longer sequence are all 0x80 or
        // above, so neither separator can be part of a letter.
        if (text[i] == '\n' || text[i] == '\r') {
            entries.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // The rest is added even when empty, so an empty text gives one empty entry. The entry numbers
    // match the separators counted, which the callers' line numbers rest on.
    entries.emplace_back(text.substr(start));
    return entries;
}
