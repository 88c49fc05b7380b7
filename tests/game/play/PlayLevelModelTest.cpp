/*
 * Checks the level model on plain words and on one small crossword. Letters are compared as
 * multisets, found words open grid cells, and an opened cell counts for each word that crosses it.
 * Coins lie on cells too, so finding words, restoring solved ones and adding keyword coins all
 * work on the same position list.
 */
#include "game/play/PlayLevelModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// BAT / ARE / DEN across, BAD and TEN down: a 3 by 3 block in the grid's corner.
PlayLevelModel SquareLevel() {
    // Entry i of crossPositions holds the cells of word i, numbered row * 10 + column. The coins
    // lie on the A of BAT and on cell 20, the D shared by DEN and BAD.
    PlayLevelModel level;
    level.crossword = true;
    level.wordsOnLevel = {"BAT", "ARE", "DEN", "BAD", "TEN"};
    level.crossPositions = {{0, 1, 2}, {10, 11, 12}, {20, 21, 22}, {0, 10, 20}, {2, 12, 22}};
    level.crossCoinsPositions = {1, 20};
    return level;
}

TEST(PlayLevelModel, CalcCharsKeepsEachLetterAsOftenAsTheNeediestWord) {
    // L is kept twice because no single word needs more, although the three words hold six in
    // total. The order follows first appearance.
    EXPECT_EQ(PlayLevelModel::CalcChars({"ALLEY", "ALL", "YELL"}), (std::vector<char32_t>{U'A', U'L', U'L', U'E', U'Y'}));
    EXPECT_EQ(PlayLevelModel::CalcChars({"ДОМ", "МОДА"}), (std::vector<char32_t>{U'Д', U'О', U'М', U'А'}));
    EXPECT_THAT(PlayLevelModel::CalcChars({}), IsEmpty());
}

TEST(PlayLevelModel, ScrambledEqualsIsMultisetEquality) {
    using L = std::vector<char32_t>;
    EXPECT_TRUE(PlayLevelModel::ScrambledEquals(L{U'A', U'B', U'A'}, L{U'B', U'A', U'A'}));
    EXPECT_FALSE(PlayLevelModel::ScrambledEquals(L{U'A', U'B'}, L{U'A', U'B', U'B'}));
    EXPECT_FALSE(PlayLevelModel::ScrambledEquals(L{U'A'}, L{U'A', U'A'}));
    // Equal sizes and finding each left letter on the right are not enough; the counts must match
    // too.
    EXPECT_FALSE(PlayLevelModel::ScrambledEquals(L{U'A', U'A'}, L{U'A', U'B'}));
    EXPECT_TRUE(PlayLevelModel::ScrambledEquals(L{}, L{}));
}

TEST(PlayLevelModel, CheckIfWordIsInCharsUsesEachLetterOnce) {
    EXPECT_FALSE(PlayLevelModel::CheckIfWordIsInChars(std::string_view("TEE"), {U'T', U'E', U'A'}));
    EXPECT_TRUE(PlayLevelModel::CheckIfWordIsInChars(std::string_view("TEE"), {U'T', U'E', U'E', U'A'}));
    EXPECT_TRUE(PlayLevelModel::CheckIfWordIsInChars(std::string_view(""), {}));
}

TEST(PlayLevelModel, ShuffleIsAPermutationAndRepeatsWithTheSeed) {
    std::vector<int> a{1, 2, 3, 4, 5, 6, 7}, b = a;
    loom::Random::Seed(42);
    PlayLevelModel::Shuffle(a);
    loom::Random::Seed(42);
    PlayLevelModel::Shuffle(b);
    EXPECT_EQ(a, b);
    EXPECT_THAT(a, UnorderedElementsAre(1, 2, 3, 4, 5, 6, 7));
}

TEST(PlayLevelModel, FindingAWordCompletesCrossedWordsAndTakesItsCoins) {
    PlayLevelModel level = SquareLevel();
    auto bat = level.FindWord("BAT");
    EXPECT_EQ(bat.index, 0);
    EXPECT_THAT(bat.coinCells, ElementsAre(1));
    EXPECT_THAT(bat.byCrossing, IsEmpty());
    EXPECT_THAT(level.FindWord("ARE").byCrossing, IsEmpty());
    EXPECT_THAT(level.OpenedLetterIndexes(3), ElementsAre(0, 1));  // B and A of BAD are shown

    // DEN opens 20, 21 and 22. Cells 0, 10, 2 and 12 are already open, so BAD and TEN complete
    // without being entered, and three finds win all five words.
    auto den = level.FindWord("DEN");
    EXPECT_THAT(den.byCrossing, ElementsAre("BAD", "TEN"));  // level order
    EXPECT_THAT(den.coinCells, ElementsAre(20));
    EXPECT_THAT(level.crossCoinsPositions, IsEmpty());
    EXPECT_TRUE(level.AllWordsFound());
    EXPECT_EQ(level.FindWord("CAT").index, -1);
}

TEST(PlayLevelModel, RestoredSharedCellsAreListedTwiceAndLoseOneCoin) {
    PlayLevelModel level = SquareLevel();
    level.crossCoinsPositions = {0, 0, 21};  // two coins stacked on the shared corner
    // Both words cover cell 0, so each takes one coin entry from it. The coin on 21 stays, as DEN
    // is not solved.
    level.solvedWords = {"BAT", "BAD"};
    level.RestoreSolvedCells();
    EXPECT_EQ(std::count(level.solvedPositions.begin(), level.solvedPositions.end(), 0), 2);
    EXPECT_THAT(level.crossCoinsPositions, ElementsAre(21));  // each word removed one
    level.crossCoinsPositions = {0, 21};
    level.RestoreSolvedCells();
    EXPECT_THAT(level.crossCoinsPositions, ElementsAre(21));  // the second removal finds none
}

TEST(PlayLevelModel, KeywordCoinsGoOnCellsWithoutACoin) {
    PlayLevelModel level = SquareLevel();
    level.AddKeywordCoins("BAT");
    // Cell 1 already has a coin, so just 0 and 2 are appended.
    EXPECT_THAT(level.crossCoinsPositions, ElementsAre(1, 20, 0, 2));
    level.AddKeywordCoins("");
    level.AddKeywordCoins("NOPE");
    EXPECT_EQ(level.crossCoinsPositions.size(), 4u);
}

TEST(PlayLevelModel, LengthsCountLettersNotBytes) {
    PlayLevelModel level;
    level.wordsOnLevel = {"ДОМ"};
    EXPECT_TRUE(level.HasWordOfLength(3));
    // ДОМ takes six bytes in UTF-8, so counting bytes would find a match here.
    EXPECT_FALSE(level.HasWordOfLength(6));
    EXPECT_FALSE(level.AllWordsFound());
    EXPECT_FALSE(PlayLevelModel().AllWordsFound());  // no words: nothing to win
}

}  // namespace
