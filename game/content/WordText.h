#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/TvConstants.h"

// Text operations on the game's words: UTF-8 code points, upper and lower case in the rules of a
// content language, and the line rule of the packaged word lists.
//
// Case follows the language: Turkish maps i to İ and ı to I (and back), every other language maps
// i to I; ı and İ give I and i there. Covered are ASCII, Latin-1, Latin Extended-A and Cyrillic
// (ё and Ё included); ß keeps its form, as do characters without a single case partner. Bytes that
// are not valid UTF-8 pass through unchanged.
class WordText {
public:
    using Languages = TvConstants::Languages;

    WordText() = delete;

    static char32_t ToUpper(char32_t c, Languages language);
    static char32_t ToLower(char32_t c, Languages language);
    static std::string ToUpper(std::string_view text, Languages language);
    static std::string ToLower(std::string_view text, Languages language);

    // A text mapped into a caller's buffer: the bytes written and their number of code points.
    struct Mapped {
        std::string_view text;
        std::size_t letters = 0;
    };
    // The upper-case form of the text written into `out` without allocating (the same bytes as
    // ToUpper); nothing when it does not fit. Upper-casing at most doubles the byte count.
    static std::optional<Mapped> ToUpperInto(std::string_view text, Languages language, std::span<char> out);

    // The level-word form of a word as the player reads it: upper case, then the accents folded the
    // way the grid writes them (French, Spanish, Italian and Portuguese fold every accent but the
    // Spanish Ñ, Œ and Æ become OE and AE; Russian Ё is Е; Turkish Â Î Û are A İ U). "maçã" gives
    // "MACA", "мёд" gives "МЕД".
    static std::string ToGridWord(std::string_view text, Languages language);

    // Number of code points (an invalid byte counts as one).
    static std::size_t Length(std::string_view text);
    // The code points of the text; an invalid byte gives U+FFFD.
    static std::u32string Decode(std::string_view text);
    static std::string Encode(std::u32string_view text);
    static void AppendUtf8(std::string& out, char32_t c);
    // True when the whole text is well-formed UTF-8 (no overlong forms, surrogates or values past
    // U+10FFFF).
    static bool IsValidUtf8(std::string_view text);

    // The entries of a line list: the text split at every line feed and at every carriage return,
    // each one a separator of its own, so "A\r\nB" gives "A", "", "B" and a final line end gives a
    // final empty entry. Entries are neither trimmed nor case-converted.
    static std::vector<std::string> SplitLines(std::string_view text);
};
