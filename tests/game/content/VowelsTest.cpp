/*
 * Runs the vowel test over the letters that the real level files use, one language at a time. Each
 * file is parsed, its words are decoded into code points, and each distinct letter is compared
 * with a list of vowels written out here. A new level with an unusual letter is therefore covered
 * without changing the test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "game/content/TvConstants.h"
#include "game/content/WordText.h"

namespace {

using Languages = TvConstants::Languages;

// Every letter the crossword levels of a language use is coloured as a vowel exactly when it is one
// of that language's vowels (Y counts as one in the Latin languages but Turkish, as the circle always
// coloured it).
TEST(Vowels, EveryLetterOfEveryLanguagesLevelsIsClassedAsItsLanguageDoes) {
    struct Case {
        Languages language;
        std::u32string vowels;
    };
    const Case cases[] = {
        {Languages::en, U"AEIOUY"},
        {Languages::ru, U"\u0410\u0415\u0401\u0418\u041E\u0423\u042B\u042D\u042E\u042F"},
        {Languages::es, U"AEIOUY"},
        {Languages::it, U"AEIOUY"},
        {Languages::pt, U"AEIOUY"},
        {Languages::de, U"AEIOUY\u00C4\u00D6\u00DC"},
        {Languages::fr, U"AEIOUY"},
        {Languages::tr, U"AEI\u0130O\u00D6U\u00DC"},
        {Languages::nl, U"AEIOUY"},
        {Languages::sv, U"AEIOUY\u00C5\u00C4\u00D6"},
    };
    for (const Case& c : cases) {
        const std::string name(TvConstants::LanguageName(c.language));
        SCOPED_TRACE(name);
        // Reads the level files from the source tree, not from a temporary assets folder. If a
        // file cannot be opened the text stays empty, and parsing it throws, which fails the test.
        std::ifstream in(std::filesystem::path(TAVOLIN_SOURCE_DIR) / "assets/Levels" / ("crosswords-" + name + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        const nlohmann::json levels = nlohmann::json::parse(text.str());
        // A set, so a wrongly classed letter is reported once per language and not for each word
        // that has it.
        std::set<char32_t> letters;
        // The filler elements need no special case: an empty level has nothing to loop over, and
        // an empty sublevel has no "words".
        for (const auto& level : levels)
            for (const auto& sublevel : level)
                if (sublevel.contains("words"))
                    for (const auto& word : sublevel["words"])
                        for (char32_t letter : WordText::Decode(word.get<std::string>())) letters.insert(letter);
        // Guards against passing on next to nothing, for instance when the layout of the files
        // changes and the loops find no words.
        ASSERT_GT(letters.size(), 20u);
        int vowels = 0;
        for (char32_t letter : letters) {
            const bool vowel = c.vowels.find(letter) != std::u32string::npos;
            vowels += vowel;
            // Compares both ways, so a consonant classed as a vowel fails just as a missed vowel
            // does.
            EXPECT_EQ(TvConstants::IsVowel(letter, c.language), vowel) << "U+" << std::hex << static_cast<int>(letter);
        }
        // Shows that vowels really occurred among the letters; otherwise a function that answers
        // false for everything could pass.
        EXPECT_GE(vowels, 5);
    }
}

}  // namespace
