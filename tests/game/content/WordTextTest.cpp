#include "game/content/WordText.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace {

using Languages = TvConstants::Languages;

TEST(WordText, SplitsAtEveryLineFeedAndCarriageReturn) {
    struct Case {
        std::string_view text;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"CAT\nDOG", {"CAT", "DOG"}},
        {"CAT\r\nDOG", {"CAT", "", "DOG"}},     // CR and LF are separators of their own
        {"CAT\rDOG\n", {"CAT", "DOG", ""}},     // a final line end gives a final empty entry
        {"", {""}},
        {"\r\n", {"", "", ""}},
        {" Cat \n\tx", {" Cat ", "\tx"}},       // neither trimmed nor case-converted
    };
    for (const Case& c : cases) EXPECT_EQ(WordText::SplitLines(c.text), c.entries) << c.text;
}

TEST(WordText, UpperAndLowerCaseFollowTheContentLanguage) {
    struct Case {
        Languages language;
        std::string_view lower;
        std::string_view upper;
    };
    const Case upper[] = {
        {Languages::tr, "kitap ılık şeker", "KİTAP ILIK ŞEKER"},  // dotted i keeps its dot, dotless stays dotless
        {Languages::en, "ilk ılık", "ILK ILIK"},                  // elsewhere both give I
        {Languages::ru, "ёжик щука", "ЁЖИК ЩУКА"},                // ё lies outside а-я
        {Languages::de, "straße äöü", "STRAßE ÄÖÜ"},              // ß keeps its form (no length change)
        {Languages::fr, "œuf çà ÿ", "ŒUF ÇÀ Ÿ"},
        {Languages::sv, "åsna", "ÅSNA"},
        {Languages::es, "año", "AÑO"},
        {Languages::en, "Mixed 42!", "MIXED 42!"},
        // Every two-byte Latin-1 and basic Cyrillic letter, and their neighbours outside the blocks.
        {Languages::ru, "абвгдежзийклмноп", "АБВГДЕЖЗИЙКЛМНОП"},
        {Languages::ru, "рстуфхцчшщъыьэюя", "РСТУФХЦЧШЩЪЫЬЭЮЯ"},
        {Languages::ru, "ѐђѓєѕіїјљњћќѝўџ ѣ", "ЀЂЃЄЅІЇЈЉЊЋЌЍЎЏ Ѣ"},
        {Languages::de, "÷×àáâãäåæçèéêëìí", "÷×ÀÁÂÃÄÅÆÇÈÉÊËÌÍ"},
        {Languages::de, "îïðñòóôõöøùúûüýþ ÀÞ", "ÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ ÀÞ"},
        {Languages::en, "\xC3(", "\xC3("},  // a lead byte without its trail stays as it is
    };
    for (const Case& c : upper) {
        EXPECT_EQ(WordText::ToUpper(c.lower, c.language), c.upper) << c.lower;
        std::array<char, 64> buffer;
        const auto into = WordText::ToUpperInto(c.lower, c.language, buffer);
        ASSERT_TRUE(into) << c.lower;
        EXPECT_EQ(into->text, c.upper) << c.lower;
        EXPECT_EQ(into->letters, WordText::Length(c.lower)) << c.lower;
    }
    const Case lower[] = {
        {Languages::tr, "ıiş", "IİŞ"},
        {Languages::en, "iiş", "IİŞ"},
        {Languages::ru, "ёж", "ЁЖ"},
        {Languages::fr, "œÿ", "ŒŸ"},
    };
    for (const Case& c : lower) {
        EXPECT_EQ(WordText::ToLower(c.upper, c.language), c.lower) << c.upper;
    }
}

TEST(WordText, GridWordFoldsTheAccentsTheLevelWordsFold) {
    struct Case {
        Languages language;
        std::string_view name;
        std::string_view word;
    };
    const Case cases[] = {
        {Languages::pt, "maçã", "MACA"},        // Portuguese folds the cedilla with the tildes
        {Languages::pt, "pão", "PAO"},
        {Languages::fr, "crème œuf", "CREME OEUF"},
        {Languages::es, "piñón", "PIÑON"},      // Spanish keeps Ñ only
        {Languages::it, "caffè", "CAFFE"},
        {Languages::ru, "мёд", "МЕД"},
        {Languages::tr, "pirinç kâse", "PİRİNÇ KASE"},  // Turkish keeps Ç, folds the circumflex
        {Languages::de, "brötchen", "BRÖTCHEN"},  // German and Swedish keep their letters
        {Languages::sv, "sås", "SÅS"},
        {Languages::en, "bread", "BREAD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WordText::ToGridWord(c.name, c.language), c.word) << c.name;
    }
}

TEST(WordText, InvalidBytesPassThroughAndCountAsOneLetter) {
    const std::string text = "a\xFF" "b\xD0";  // a stray byte and a cut two-byte sequence
    EXPECT_EQ(WordText::ToUpper(text, Languages::en), "A\xFF" "B\xD0");
    std::array<char, 8> buffer;
    const auto into = WordText::ToUpperInto(text, Languages::en, buffer);
    ASSERT_TRUE(into);
    EXPECT_EQ(into->text, "A\xFF" "B\xD0");
    EXPECT_EQ(into->letters, 4u);
    EXPECT_EQ(WordText::Length(text), 4u);
    EXPECT_EQ(WordText::Length("ЁЖ"), 2u);
    EXPECT_FALSE(WordText::IsValidUtf8(text));
    EXPECT_FALSE(WordText::IsValidUtf8("\xC0\x80"));      // overlong
    EXPECT_FALSE(WordText::IsValidUtf8("\xED\xA0\x80"));  // surrogate
    EXPECT_TRUE(WordText::IsValidUtf8("İı ёЁ"));
    EXPECT_EQ(WordText::Encode(WordText::Decode("İı ёЁ")), "İı ёЁ");
}

TEST(WordText, UpperCaseIntoABufferRefusesWhatDoesNotFit) {
    std::array<char, 8> buffer;
    // "iki" grows from 3 to 5 bytes in Turkish (i -> İ); "kış" shrinks from 5 to 4 (ı -> I).
    const struct {
        std::string_view text;
        Languages language;
        std::size_t room;
        std::optional<std::string_view> upper;
    } cases[] = {
        {"iki", Languages::tr, 5, "İKİ"}, {"iki", Languages::tr, 4, std::nullopt}, {"iki", Languages::en, 3, "IKI"},
        {"kış", Languages::tr, 4, "KIŞ"}, {"", Languages::en, 0, ""},           {"ab", Languages::en, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto into = WordText::ToUpperInto(c.text, c.language, std::span(buffer).first(c.room));
        ASSERT_EQ(into.has_value(), c.upper.has_value()) << c.text << " in " << c.room;
        if (into) {
            EXPECT_EQ(into->text, *c.upper) << c.text;
        }
    }
}

}  // namespace
