/*
 * Exercises the random index drawn for a day and the full generation of words plus letter circle
 * from a list of requested lengths. A fixture holds a twelve-word language and gives the generator
 * pointers to it, so a test can reshape the language right up to its call of Run. Results tell
 * which of three iterations succeeded: the first takes partners from the suitable-words index, the
 * second adds a vowel and searches the length lists, and the third also lets used words return.
 */
#include "game/play/DailyLevelGenerator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/os/Log.h"
#include "engine/os/Random.h"
#include "game/play/PlayLevelModel.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// Early bands are ten wide: day 5 starts at 20 + 5 * 10 = 70. From day 9 they start at (day - 8) *
// 100, so day 17 gives 900. By day 30 the start is still 900, while the top reaches the last of
// the 1200 templates.
TEST(DailyLevelIndex, DrawsWithinTheBandOfTheDay) {
    loom::Random::Seed(7);
    struct Band {
        int day, low, high;
    };
    for (Band band : {Band{0, 20, 29}, Band{5, 70, 79}, Band{8, 100, 109}, Band{9, 100, 199}, Band{17, 900, 999},
                      Band{30, 900, 1199}}) {
        int lowest = 1 << 30, highest = -1;
        // Both ends must actually be drawn, not just respected, so the count has to stay large
        // against the widest band of 300 values.
        for (int i = 0; i < 3000; ++i) {
            const int index = DailyLevelGenerator::GetDailyLevelIndex(band.day, 1200);
            lowest = std::min(lowest, index);
            highest = std::max(highest, index);
        }
        EXPECT_EQ(lowest, band.low) << "day " << band.day;
        EXPECT_EQ(highest, band.high) << "day " << band.day;
    }
    EXPECT_EQ(DailyLevelGenerator::GetDailyLevelIndex(20, 500), 499);  // few templates: the last one
}

// A small language: the main list in index order, its length lists and a suitable-words index.
class Generator : public ::testing::Test {
protected:
    Generator() {
        loom::Random::Seed(1234);
        all_ = {"TEA", "ATE", "EAT", "SEAT", "EATS", "SET", "SAT", "TEAS", "ANT", "TAN", "NEAT", "CAKE"};
        for (std::size_t i = 0; i < all_.size(); ++i)
            lists_["Words" + std::to_string(PlayLevelModel::Letters(all_[i]))].push_back(all_[i]);
        source_.lengthLists = &lists_;
        source_.allWords = &all_;
        source_.vowels = {U'A', U'E', U'I', U'O', U'U'};
        // Answers with positions in all_, read at call time. Words of other lengths than three or
        // four have no entry (nullopt), which differs from an empty vector. The word itself can be
        // listed: SEAT with size 4 gives SEAT, EATS and TEAS.
        source_.suitableWords = [this](std::string_view word, int size) -> std::optional<std::vector<int>> {
            if (PlayLevelModel::Letters(word) != 4 && PlayLevelModel::Letters(word) != 3) return std::nullopt;
            const std::u32string letters = PlayLevelModel::Decode(word);
            std::vector<char32_t> chars(letters.begin(), letters.end());
            std::vector<int> out;
            for (std::size_t i = 0; i < all_.size(); ++i)
                if (static_cast<int>(PlayLevelModel::Letters(all_[i])) == size &&
                    PlayLevelModel::CheckIfWordIsInChars(std::string_view(all_[i]), chars))
                    out.push_back(static_cast<int>(i));
            return out;
        };
    }

    DailyLevelGenerator::Result Run(const std::vector<int>& lengths) {
        return DailyLevelGenerator::Generate(lengths, source_, sump_);
    }

    static std::vector<char32_t> Letters(std::string_view word) {
        const std::u32string d = PlayLevelModel::Decode(word);
        return {d.begin(), d.end()};
    }

    loom::LogCapture log_;
    std::vector<std::string> all_;
    DailyLevelGenerator::LengthLists lists_;
    DailyLevelGenerator::Source source_;
    std::vector<std::string> sump_;
};

TEST_F(Generator, FirstIterationFillsEverySlotFromTheMainWordsPartners) {
    for (int run = 0; run < 20; ++run) {
        sump_.clear();
        // CAKE has no three-letter partner in this language, so a run that draws it must move on
        // to another main word to succeed in iteration 1.
        auto result = Run({3, 3, 4});
        ASSERT_TRUE(result.success);
        EXPECT_EQ(result.iteration, 1);
        ASSERT_EQ(result.words.size(), 3u);
        EXPECT_EQ(PlayLevelModel::Letters(result.words[0]), 3u);
        EXPECT_EQ(PlayLevelModel::Letters(result.words[2]), 4u);
        EXPECT_NE(result.words[0], result.words[1]);
        EXPECT_EQ(result.chars.size(), 4u);  // the main word's letters, no vowel added
        for (const auto& word : result.words) EXPECT_TRUE(PlayLevelModel::CheckIfWordIsInChars(std::string_view(word), result.chars)) << word;
        EXPECT_EQ(sump_, result.words);
    }
}

TEST_F(Generator, UsedWordsLetterSetsAndKitchenWordsAreAvoided) {
    // ACE goes into both containers because the index is computed from all_ while the length lists
    // are separate. With three words barred by their letters and NEAT by name, CAKE remains, and
    // ACE is its only three-letter partner.
    all_.push_back("ACE");
    lists_["Words3"].push_back("ACE");
    source_.usedWords = {"TEA", "EAT"};
    source_.usedChars = {Letters("SEAT")};  // SEAT, EATS and TEAS share it
    source_.kitchenWords = {"NEAT"};
    auto result = Run({3, 4});
    ASSERT_TRUE(result.success);
    EXPECT_THAT(result.words, Not(Contains("TEA")));
    EXPECT_THAT(result.words, Not(Contains("EAT")));
    EXPECT_THAT(result.words, Not(Contains("NEAT")));
    EXPECT_FALSE(PlayLevelModel::ScrambledEquals(result.chars, Letters("SEAT")));
    EXPECT_EQ(result.iteration, 1);
    EXPECT_THAT(result.words, ElementsAre("ACE", "CAKE"));  // the only main word left
}

TEST_F(Generator, SecondIterationAddsOneVowelToTheCircle) {
    // Without an index iteration 1 finds nothing; with a vowel added, CAKE's circle spells a
    // three-letter word of the length lists.
    lists_["Words3"].push_back("ACE");
    lists_["Words4"] = {"CAKE"};
    source_.suitableWords = [](std::string_view, int) { return std::optional<std::vector<int>>(); };
    // A single vowel makes the circle predictable: CAKE plus E gives C, A, K, E, E, and ACE is the
    // only listed three-letter word those letters spell.
    source_.vowels = {U'E'};
    auto result = Run({3, 4});
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.iteration, 2);
    EXPECT_EQ(result.chars.size(), 5u);
    EXPECT_THAT(result.words, ElementsAre("ACE", "CAKE"));
}

TEST_F(Generator, ThirdIterationTakesTheUsedWordsBack) {
    all_ = {"CAT", "AT"};
    lists_ = {{"Words3", {"CAT"}}, {"Words2", {"AT"}}};
    source_.suitableWords = nullptr;  // no partners from the index: iteration 1 fails
    source_.usedWords = {"AT"};       // and iteration 2 may not take this one
    source_.vowels = {U'A'};
    auto result = Run({3, 2});
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.iteration, 3);
    EXPECT_EQ(result.words, (std::vector<std::string>{"CAT", "AT"}));
    // Sorting makes the check independent of the circle's order; CAT plus the vowel A must hold A
    // twice.
    std::vector<char32_t> chars = result.chars;
    std::sort(chars.begin(), chars.end());
    EXPECT_EQ(chars, (std::vector<char32_t>{U'A', U'A', U'C', U'T'}));
}

TEST_F(Generator, AMainWordListedManyTimesIsDrawnWithinTheList) {
    // Every letter set of SEAT with its added vowel was used lately, so iterations 2 and 3 refuse
    // it by its letters while its copies stay in the list.
    all_ = {"SEAT", "SEAT", "SEAT", "SEAT", "AT"};
    lists_ = {{"Words4", {"SEAT", "SEAT", "SEAT", "SEAT"}}, {"Words2", {"AT"}}};
    source_.suitableWords = nullptr;
    source_.vowels = {U'A'};
    source_.usedChars = {Letters("SEATA")};
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        loom::Random::Seed(seed);
        sump_.clear();
        auto result = Run({4, 2});
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.iteration, 3);
    }
}

TEST_F(Generator, EndsWithFailureWhenNothingFits) {
    // Every main word's letters are a used set in every iteration: the passes must still end.
    source_.usedChars.clear();
    for (const auto& word : lists_["Words4"])
        for (char32_t vowel : source_.vowels) {
            auto letters = Letters(word);
            // Two sets go in per vowel: the bare letters block iteration 1, and the same letters
            // with the vowel appended block iterations 2 and 3.
            source_.usedChars.push_back(letters);
            letters.push_back(vowel);
            source_.usedChars.push_back(letters);
        }
    auto result = Run({3, 4});
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.iteration, 3);
    // Iteration 1 takes one pass and the two later ones five each, eleven in all.
    EXPECT_EQ(result.passes, 1 + 5 + 5);
    EXPECT_TRUE(sump_.empty());
}

TEST_F(Generator, MissingLengthListFailsAtOnceAfterTheFirstIteration) {
    // Without an index iteration 1 finds nothing. Iteration 2 then stops after one pass because no
    // list holds two-letter words, and iteration 3 is not tried.
    source_.suitableWords = [](std::string_view, int) { return std::optional<std::vector<int>>(); };
    auto result = Run({2, 4});  // no "Words2" list
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.iteration, 2);
    EXPECT_EQ(result.passes, 2);
}

TEST_F(Generator, TheCallersListsAreLeftAsTheyWere) {
    // A full copy is needed, since the generator works through a pointer to lists_; striking the
    // used word TEA from the real list would make the final comparison fail.
    const auto before = lists_;
    source_.usedWords = {"TEA"};
    for (int i = 0; i < 5; ++i) Run({3, 3, 4});
    EXPECT_EQ(lists_, before);
}

}  // namespace
