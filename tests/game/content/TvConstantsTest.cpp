/*
 * Checks the small text helpers: time formatting, plural terms, font digits and language names.
 * They depend only on their arguments, apart from the plural texts, which pass through a
 * translator installed for the whole process. A test that installs one must remove it again, or
 * later tests would see its output.
 */
#include "game/content/TvConstants.h"

#include <gtest/gtest.h>

namespace {

TEST(TvConstants, SecondsToTextPadsMinutesAndSecondsButNeverWrapsHours) {
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. 90061 is 25 * 3600 + 61, and its hours
    // stay at 25 instead of turning into a day.
    const std::pair<int, const char*> cases[] = {
        {0, "0:00:00"}, {59, "0:00:59"}, {3600, "1:00:00"}, {3725, "1:02:05"}, {90061, "25:01:01"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(TvConstants::ConvertSecondsToString(seconds), text) << seconds;

    // The short form drops whole hours: 3725 loses its first 3600 seconds and shows 02:05.
    EXPECT_EQ(TvConstants::ConvertSecondsToStringMinutes(3725), "02:05");
    EXPECT_EQ(TvConstants::ConvertSecondsToStringMinutes(59), "00:59");
}

TEST(TvConstants, HintPluralFormFollowsLastDigitsRule) {
    // The last digit decides: 1 gives the first form, 2 to 4 the second, anything else the third.
    // 11 to 14 are exceptions and take the third form, although 21 and 22 follow their last digit.
    for (int n : {1, 21, 31, 101}) EXPECT_EQ(TvConstants::HintsTermForNumber(n), "UI/Hint") << n;
    for (int n : {2, 3, 4, 22, 24}) EXPECT_EQ(TvConstants::HintsTermForNumber(n), "UI/Hints") << n;
    for (int n : {0, 5, 9, 10, 11, 12, 13, 14, 20, 25}) EXPECT_EQ(TvConstants::HintsTermForNumber(n), "UI/Hints5") << n;
}

TEST(TvConstants, CoinsPluralFormFollowsLastDigitsRule) {
    // Coins have two forms only: last digits 1 to 4 share the first, and 11 to 14 go with the
    // second as they do for hints.
    for (int n : {1, 2, 3, 4, 21, 22, 34}) EXPECT_EQ(TvConstants::CoinsTermForNumber(n), "UI/coins1") << n;
    for (int n : {0, 5, 10, 11, 12, 13, 14, 15, 20, 25}) EXPECT_EQ(TvConstants::CoinsTermForNumber(n), "UI/coins2") << n;
}

TEST(TvConstants, PluralTextsGoThroughTheInstalledTranslator) {
    TvConstants::SetTermTranslator(nullptr);  // a state object started by an earlier test installs one
    // With no translator installed, the term itself comes back as the text.
    EXPECT_EQ(TvConstants::HintsStringForNumber(1), "UI/Hint");
    TvConstants::SetTermTranslator([](std::string_view term) {
        std::string text("<");
        text.append(term).push_back('>');
        return text;
    });
    EXPECT_EQ(TvConstants::HintsStringForNumber(2), "<UI/Hints>");
    EXPECT_EQ(TvConstants::CoinsStringForNumber(5), "<UI/coins2>");
    // Restores the state without a translator for the tests that follow, and the next line checks
    // that the plain term is returned again.
    TvConstants::SetTermTranslator(nullptr);
    EXPECT_EQ(TvConstants::CoinsStringForNumber(1), "UI/coins1");
}

TEST(TvConstants, FontDigitsAndOutOfRangeGiveSpace) {
    // The digits sit on consecutive code points, so 9 is found at F370 + 9 = F379; an offset
    // outside 0 to 9 would land on some other glyph.
    EXPECT_EQ(TvConstants::GetFontCharForDigit(0), U'\uF370');
    EXPECT_EQ(TvConstants::GetFontCharForDigit(9), U'\uF379');
    EXPECT_EQ(TvConstants::GetFontCharForDigit(10), U' ');
    EXPECT_EQ(TvConstants::GetFontCharForDigit(-1), U' ');
}

TEST(TvConstants, LanguageNamesRoundTripAndMatchExactly) {
    // The cast relies on the languages being numbered from 0 without gaps up to the count.
    for (int i = 0; i < TvConstants::kLanguagesCount; ++i) {
        const auto lang = static_cast<TvConstants::Languages>(i);
        EXPECT_EQ(TvConstants::LanguageFromName(TvConstants::LanguageName(lang)), lang);
    }
    EXPECT_EQ(TvConstants::LanguageName(TvConstants::Languages::sv), "sv");
    // Names are neither case-folded nor trimmed, so "EN" and "ru " are unknown. The empty result
    // leaves the choice of a fallback to the caller.
    EXPECT_EQ(TvConstants::LanguageFromName("EN"), std::nullopt);
    EXPECT_EQ(TvConstants::LanguageFromName(""), std::nullopt);
    EXPECT_EQ(TvConstants::LanguageFromName("ru "), std::nullopt);
}

TEST(TvConstants, LangCodeTableAndFallback) {
    EXPECT_EQ(TvConstants::GetLangCodeByIndex(2), "be");
    EXPECT_EQ(TvConstants::GetLangCodeByIndex(6), "de");
    // Indexes off either end of the table fall back to English.
    EXPECT_EQ(TvConstants::GetLangCodeByIndex(-1), "en");
    EXPECT_EQ(TvConstants::GetLangCodeByIndex(42), "en");
}

}  // namespace
