/*
 * Generates a short English series from the shipped word list and puts it through the validator's
 * own crossword check, so that the builder and the validator cannot drift apart unnoticed. It also
 * pins that a seed fully determines the output, and tests the layout step by itself on a handful
 * of words.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tools/content/lib/CrosswordGenerator.h"
#include "tools/content/lib/LevelPlan.h"
#include "tools/content/lib/Letters.h"

namespace content {
namespace {

std::vector<std::u32string> ShippedEnglishWords() {
    std::ifstream in(std::string(TAVOLIN_SOURCE_DIR) + "/assets/WordsDB/AllInOne/enWords.txt");
    std::vector<std::u32string> out;
    std::string line;
    while (std::getline(in, line)) out.push_back(DecodeUtf8(line));
    return out;
}

CrosswordInput SmallSeries(uint64_t seed) {
    CrosswordInput input;
    input.main = ShippedEnglishWords();
    input.levels = 12;
    input.seed = seed;
    input.keywordForLevel[9] = U"MILK";
    return input;
}

TEST(CrosswordGenerator, SameSeedSameLevelsAndEveryGridSound) {
    auto input = SmallSeries(7);
    ASSERT_GT(input.main.size(), 1000u);
    CrosswordStats stats;
    std::string error;
    auto first = GenerateCrosswords(input, stats, error);
    ASSERT_TRUE(error.empty()) << error;
    CrosswordStats again;
    // Comparing the dumped text covers words, positions and keywords at once. Seed 8 must differ,
    // or the seed would have no effect.
    EXPECT_EQ(first.dump(), GenerateCrosswords(input, again, error).dump());
    EXPECT_NE(first.dump(), GenerateCrosswords(SmallSeries(8), again, error).dump());

    // Entries and indexOf have to describe the same order.
    WordList main;
    for (size_t i = 0; i < input.main.size(); ++i) {
        main.entries.push_back(input.main[i]);
        main.indexOf.emplace(input.main[i], static_cast<int>(i));
    }
    // The whole series check, less the length of the series.
    ValidationReport report;
    CheckCrosswords(0, "series", first, main, {U"MILK"}, report);
    // Twelve levels are too few for a real series, so that one problem is expected and no other.
    EXPECT_EQ(report.Count(), 1) << report.Text();
    EXPECT_TRUE(report.Mentions("fewer than 1001"));
    for (size_t s = 1; s < first[9].size(); ++s) EXPECT_EQ(first[9][s]["keyword"], "MILK");
    EXPECT_LE(first[1][1]["words"].size(), 3u);
}

TEST(CrosswordGenerator, LayoutPlacesTheRequiredWordsOnly) {
    uint64_t rng = 3;
    Sublevel s;
    // STONE must come first and NOTES must be placed; the shorter words may fill up to four.
    ASSERT_TRUE(LayoutCrossword({U"STONE", U"NOTES", U"ONE", U"TEN", U"SET"}, 2, 4, rng, s));
    EXPECT_EQ(s.words[0], U"STONE");
    EXPECT_NE(std::find(s.words.begin(), s.words.end(), U"NOTES"), s.words.end());
    EXPECT_LE(s.words.size(), 4u);
    EXPECT_EQ(CheckCrosswordGrid(s), "");
    // Two words without a common letter cannot cross.
    EXPECT_FALSE(LayoutCrossword({U"CAT", U"DOG"}, 2, 2, rng, s));
}

}  // namespace
}  // namespace content
