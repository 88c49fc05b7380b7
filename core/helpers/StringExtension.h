#pragma once

// Text operations. Texts are UTF-8; indices are byte positions.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Modules::General {

struct StringExtension {
    static constexpr char UNDERSCORE_SYMBOL = '_';
    static constexpr char ASCII_NL = '\n';
    static constexpr char ASCII_WS = ' ';

    // True when the text is absent or has length 0 (white space counts as content).
    static bool IsNullOrEmpty(std::string_view text) { return text.empty(); }
    static bool IsNullOrEmpty(const std::string& text) { return text.empty(); }
    static bool IsNullOrEmpty(const char* text) { return text == nullptr || *text == '\0'; }
    static bool IsNullOrEmpty(const std::string* text) { return text == nullptr || text->empty(); }
    static bool IsNullOrEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

    // Every run of four or more digits shortened to thousands ("k") or millions ("M"); digits are cut
    // off, never rounded: 1999 gives 1.9k, 1234567 gives 1.2M.
    static std::string GetShortNumberForm(std::string_view text);

    // Removes every character below code 32 except the line feed.
    static std::string RemoveCharsControl(std::string_view text);
    static std::string RemoveChars(std::string_view text, char character);
    static std::string RemoveCharsNewline(std::string_view text) { return RemoveChars(text, ASCII_NL); }
    static std::string RemoveCharsWhiteSpace(std::string_view text) { return RemoveChars(text, ASCII_WS); }

    // PascalCase -> pascal_case, URLPath -> u_r_l_path; a leading capital gets no separator.
    static std::string PascalToSnakeCase(std::string_view text);

    // The last occurrence of find replaced by replace; the source itself when find does not occur
    // (an empty find never occurs).
    static std::string ReplaceLastOccurrence(std::string_view source, std::string_view find,
                                             std::string_view replace);

    // Plain decimal numbers with optional sign and surrounding blanks (the float form also takes a
    // fraction and an exponent); the default when absent, malformed or out of range.
    static float ParseFloat(const std::string* text, float defaultValue);
    static float ParseFloat(std::string_view text, float defaultValue);
    static std::int32_t ParseInt(const std::string* text, std::int32_t defaultValue);
    static std::int32_t ParseInt(std::string_view text, std::int32_t defaultValue);
    static std::uint16_t ParseUShort(const std::string* text, std::uint16_t defaultValue);
    static std::uint16_t ParseUShort(std::string_view text, std::uint16_t defaultValue);
    // The same integer syntax as ParseInt; false (value untouched) when the text is not one.
    static bool TryParseInt(std::string_view text, std::int32_t& value);

    // Index of the last / first character that satisfies the predicate; -1 when none.
    static int LastIndexOf(std::string_view text, const std::function<bool(char)>& predicate);
    static int IndexOf(std::string_view text, const std::function<bool(char)>& predicate);
};

}  // namespace Modules::General
