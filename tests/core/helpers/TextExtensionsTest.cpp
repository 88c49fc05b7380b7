/*
 * Pins down the exact results of static helpers for text, numbers and time spans, mostly at their
 * edges: null and empty input, type limits, overflow and negative values. Each check passes a
 * literal input and compares the returned value, so the tests share no state and can run in any
 * order. The short number form is driven by a table, with one test run per row.
 */
#include "core/helpers/NumericExtension.h"
#include "core/helpers/StringExtension.h"
#include "core/helpers/TimeSpanExtension.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

namespace {

using Modules::General::NumericExtension;
using Modules::General::StringExtension;
using Modules::General::TimeSpanExtension;
using namespace std::chrono_literals;

TEST(StringExtension, IsNullOrEmptyCountsWhiteSpaceAsContent) {
    const std::string* none = nullptr;
    const std::string blank = " ";
    EXPECT_TRUE(StringExtension::IsNullOrEmpty(none));
    EXPECT_TRUE(StringExtension::IsNullOrEmpty(std::string()));
    // The cast picks the character pointer overload; a bare nullptr would not say which pointer
    // type is meant.
    EXPECT_TRUE(StringExtension::IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(StringExtension::IsNullOrEmpty(std::optional<std::string>()));
    EXPECT_FALSE(StringExtension::IsNullOrEmpty(blank));
    EXPECT_FALSE(StringExtension::IsNullOrEmpty(&blank));
    EXPECT_FALSE(StringExtension::IsNullOrEmpty("x"));
}

struct ShortFormCase {
    const char* input;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and shows the input text in its messages;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const ShortFormCase& c, std::ostream* os) { *os << '"' << c.input << '"'; }

class ShortNumberForm : public testing::TestWithParam<ShortFormCase> {};

// Cutting means 1999 becomes 1.9k, not 2k, and 1050 becomes 1k because its tenths digit is 0.
TEST_P(ShortNumberForm, CutsDigitsWithoutRounding) {
    EXPECT_EQ(StringExtension::GetShortNumberForm(GetParam().input), GetParam().expected);
}

// The rows show the rules: below 1000 nothing changes, a tenth is written only when it is not zero
// and fewer than three digits stand before it (12345 gives 12.3k, 123456 gives 123k), and M is the
// largest unit. Each run of digits is shortened on its own inside other text, so the space in "12
// 345" leaves two short runs that stay as they are.
INSTANTIATE_TEST_SUITE_P(Table, ShortNumberForm,
                         testing::Values(ShortFormCase{"999", "999"}, ShortFormCase{"1000", "1k"},
                                         ShortFormCase{"1034", "1k"}, ShortFormCase{"1050", "1k"},
                                         ShortFormCase{"1234", "1.2k"}, ShortFormCase{"1999", "1.9k"},
                                         ShortFormCase{"10500", "10.5k"}, ShortFormCase{"12345", "12.3k"},
                                         ShortFormCase{"123456", "123k"}, ShortFormCase{"1234567", "1.2M"},
                                         ShortFormCase{"12000000", "12M"}, ShortFormCase{"1234567890", "1234M"},
                                         ShortFormCase{"Score 25000 of 999", "Score 25k of 999"},
                                         ShortFormCase{"x1234y", "x1.2ky"}, ShortFormCase{"", ""},
                                         ShortFormCase{"12 345", "12 345"}));

TEST(StringExtension, RemoveCharacters) {
    // Line feed is the one control character kept here; tab, carriage return and the byte 1 are
    // dropped.
    EXPECT_EQ(StringExtension::RemoveCharsControl("a\tb\nc\rd\x01"), "ab\ncd");
    EXPECT_EQ(StringExtension::RemoveCharsNewline("a\nb\n"), "ab");
    // Only spaces go, the tab stays.
    EXPECT_EQ(StringExtension::RemoveCharsWhiteSpace("a b\tc "), "ab\tc");
    EXPECT_EQ(StringExtension::RemoveChars("banana", 'a'), "bnn");
}

TEST(StringExtension, PascalToSnakeCase) {
    EXPECT_EQ(StringExtension::PascalToSnakeCase("PascalCase"), "pascal_case");
    // Each capital after the first character gets its own underscore, so an acronym is split
    // letter by letter.
    EXPECT_EQ(StringExtension::PascalToSnakeCase("URLPath"), "u_r_l_path");
    EXPECT_EQ(StringExtension::PascalToSnakeCase("already_snake"), "already_snake");
    EXPECT_EQ(StringExtension::PascalToSnakeCase(""), "");
    // Letters beyond ASCII are recognised by their code point, not their bytes.
    EXPECT_EQ(StringExtension::PascalToSnakeCase("ÄpfelÜber"), "äpfel_über");
    // These letters take two bytes each in UTF-8, so lower-casing byte by byte would miss them.
    EXPECT_EQ(StringExtension::PascalToSnakeCase("ПривМир"), "прив_мир");
}

TEST(StringExtension, ReplaceLastOccurrence) {
    EXPECT_EQ(StringExtension::ReplaceLastOccurrence("a.b.c", ".", "-"), "a.b-c");
    EXPECT_EQ(StringExtension::ReplaceLastOccurrence("abc", "x", "-"), "abc");
    // An empty replacement deletes the match: the "ab" at index 2 goes and the first one remains.
    EXPECT_EQ(StringExtension::ReplaceLastOccurrence("abab", "ab", ""), "ab");
}

TEST(StringExtension, ParseNumbersFallBackToDefault) {
    // Surrounding spaces and a leading sign are accepted.
    EXPECT_EQ(StringExtension::ParseInt(" -42 ", 0), -42);
    EXPECT_EQ(StringExtension::ParseInt("+7", 0), 7);
    // One above the largest 32-bit value, so the default 5 comes back instead of a wrapped number;
    // the negative counterpart on the next line still fits exactly.
    EXPECT_EQ(StringExtension::ParseInt("2147483648", 5), 5);
    EXPECT_EQ(StringExtension::ParseInt("-2147483648", 5), std::numeric_limits<std::int32_t>::min());
    // Trailing text rejects the whole input rather than yielding 4.
    EXPECT_EQ(StringExtension::ParseInt("4x", 5), 5);
    EXPECT_EQ(StringExtension::ParseInt(static_cast<const std::string*>(nullptr), 5), 5);
    EXPECT_EQ(StringExtension::ParseUShort("65535", 1), 65535);
    EXPECT_EQ(StringExtension::ParseUShort("65536", 1), 1);
    // A negative number must give the default, not wrap round to 65535.
    EXPECT_EQ(StringExtension::ParseUShort("-1", 1), 1);
    EXPECT_FLOAT_EQ(StringExtension::ParseFloat("-1.5", 0), -1.5f);
    EXPECT_FLOAT_EQ(StringExtension::ParseFloat("2.5e2", 0), 250.0f);
    // Too large for a float, whose limit is about 3.4e38, so the default is returned and not
    // infinity. The text "nan" is refused in the same way.
    EXPECT_FLOAT_EQ(StringExtension::ParseFloat("1e50", 3), 3.0f);
    EXPECT_FLOAT_EQ(StringExtension::ParseFloat("nan", 3), 3.0f);
    EXPECT_FLOAT_EQ(StringExtension::ParseFloat("", 3), 3.0f);
}

TEST(StringExtension, IndexOfByPredicate) {
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // Positions count from 0: the digits sit at 2 and 4. No match and empty text both give -1.
    EXPECT_EQ(StringExtension::IndexOf("ab1c2", isDigit), 2);
    EXPECT_EQ(StringExtension::LastIndexOf("ab1c2d", isDigit), 4);
    EXPECT_EQ(StringExtension::IndexOf("abc", isDigit), -1);
    EXPECT_EQ(StringExtension::LastIndexOf("", isDigit), -1);
}

TEST(TimeSpanExtension, ComponentsOfADayAndMore) {
    // In total 26:03:04.5. Forms that show only part of the span drop what lies above it, so 26
    // hours read as 02, and the half second is cut.
    const auto span = 24h + 2h + 3min + 4s + 500ms;
    EXPECT_EQ(TimeSpanExtension::ToHHMMSS(span), "02:03:04");
    EXPECT_EQ(TimeSpanExtension::ToHHMM(span), "02:03");
    EXPECT_EQ(TimeSpanExtension::ToMMSS(span), "03:04");
    // Here the hours are the total, 24 + 2 = 26.
    EXPECT_EQ(TimeSpanExtension::ToShortTimeString(span), "26:03:04");
    // The minutes include the hours within the day, 2 * 60 + 3 = 123, while the whole day is left
    // out.
    EXPECT_EQ(TimeSpanExtension::ToTimerString(span), "123:04");
}

TEST(TimeSpanExtension, NonPositiveSpans) {
    EXPECT_EQ(TimeSpanExtension::ToHHMMSS(0s), "00:00:00");
    // These forms turn a negative span into zeros.
    EXPECT_EQ(TimeSpanExtension::ToHHMM(-5s), "00:00");
    EXPECT_EQ(TimeSpanExtension::ToMMSS(-5s), "00:00");
    // The unchecked forms write negative components with their sign.
    EXPECT_EQ(TimeSpanExtension::ToTimerString(-(1min + 5s)), "-01:-05");
    // Each non-zero component carries the sign itself; hours are not padded, minutes and seconds
    // are.
    EXPECT_EQ(TimeSpanExtension::ToShortTimeString(-(1h + 5s)), "-1:00:-05");
}

TEST(NumericExtension, ClampCutParity) {
    EXPECT_EQ(NumericExtension::Clamp(5, 1, 3), 3);
    EXPECT_EQ(NumericExtension::Clamp(0, 1, 3), 1);
    EXPECT_EQ(NumericExtension::Clamp(2, 1, 3), 2);
    // With the bounds reversed the lower one is tested first: 0 is below 5, so 5 is returned.
    EXPECT_EQ(NumericExtension::Clamp(0, 5, 1), 5);
    EXPECT_FLOAT_EQ(NumericExtension::Cut(3.14159f, 2), 3.14f);
    // Cutting goes towards zero, giving -3.1 and not -3.2.
    EXPECT_FLOAT_EQ(NumericExtension::Cut(-3.149f, 1), -3.1f);
    // Scaled by 1000 this would be 1e12, beyond a 32-bit integer, yet the value must come back
    // unchanged.
    EXPECT_FLOAT_EQ(NumericExtension::Cut(1e9f, 3), 1e9f);
    // In C++ the remainder of -3 by 2 is -1, so a parity test that compares it with 1 would fail
    // here.
    EXPECT_TRUE(NumericExtension::IsOdd(-3));
    EXPECT_TRUE(NumericExtension::IsEven(-4));
    EXPECT_FALSE(NumericExtension::IsEven(7));
}

}  // namespace
