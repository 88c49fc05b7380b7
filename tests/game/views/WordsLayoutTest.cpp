#include "game/views/WordsLayout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

using ::testing::ElementsAre;
using namespace WordsLayout;

namespace {
float Linear(float t) { return t; }
}  // namespace

TEST(WordsLayout, FitScaleKeepsEachKindWithinItsClamps) {
    // 80 % of the width, 70 % of the height for a crossword.
    EXPECT_FLOAT_EQ(FitScale(false, 1000, 1000, 1, 800, 100), 1.0f);
    EXPECT_FLOAT_EQ(FitScale(false, 1000, 1000, 1, 100, 700), 1.0f);
    EXPECT_FLOAT_EQ(FitScale(false, 1000, 1000, 2, 800, 100), 2.0f);
    EXPECT_FLOAT_EQ(FitScale(true, 1000, 0, 1, 1000, 0), 0.8f);
    // Clamps: daily 0.1 .. 1.2, crossword 0.1 .. 2.0.
    EXPECT_FLOAT_EQ(FitScale(true, 1000, 0, 1, 10, 0), 1.2f);
    EXPECT_FLOAT_EQ(FitScale(false, 1000, 1000, 1, 10, 10), 2.0f);
    EXPECT_FLOAT_EQ(FitScale(true, 1000, 0, 1, 1e6f, 0), 0.1f);
    EXPECT_FLOAT_EQ(FitScale(false, 1000, 1000, 1, 1e6f, 10), 0.1f);
    // A full 10 by 10 grid in the phone's view.
    EXPECT_NEAR(FitScale(false, 1080, 940, 1, 1020, 1020), 0.645f, 0.001f);
}

TEST(WordsLayout, PackRowsMergesTheShortestAndCentresTheLongest) {
    // 3, 3, 4, 5, 6: (1, 2) of size 7, then (3, 4) of size 10, which already stands in the middle.
    EXPECT_THAT(PackRows({3, 3, 4, 5, 6}, 3), ElementsAre(ElementsAre(0, 1), ElementsAre(2, 3), ElementsAre(4)));
    // 5, 2, 2, 3: (2, 3) ties with (1); the earlier (1) moves to the middle.
    const auto rows = PackRows({5, 2, 2, 3}, 3);
    EXPECT_THAT(rows, ElementsAre(ElementsAre(1, 2), ElementsAre(0), ElementsAre(3)));
    EXPECT_THAT(DisplayOrder(rows), ElementsAre(1, 2, 0, 3));  // numbered 2 -> 1, 3 -> 2, 1 -> 3, 4 -> 4
    EXPECT_EQ(RowSize({1, 2}, {5, 2, 2, 3}), 5);
    EXPECT_FLOAT_EQ(RowPixelWidth({1, 2}, {5, 2, 2, 3}), 2 * (102 * 2 + 70));
    // Fewer words than lines: one row each, the longest already in the middle (2 / 2 = 1), or moved there.
    EXPECT_THAT(PackRows({4, 6}, 3), ElementsAre(ElementsAre(0), ElementsAre(1)));
    EXPECT_THAT(PackRows({6, 4}, 3), ElementsAre(ElementsAre(1), ElementsAre(0)));
    EXPECT_TRUE(PackRows({}, 3).empty());
}

TEST(WordsLayout, PackDailyAddsALineOnlyWhenThreeDoNotFit) {
    // Plenty of room: three lines at the top scale.
    const DailyPacking roomy = PackDaily({3, 3, 4, 5, 6}, 3, 5000);
    EXPECT_EQ(roomy.lines, 3);
    EXPECT_FLOAT_EQ(roomy.scale, 1.2f);
    // The phone's width: the middle row (3, 4) is 102 x 9 + 140 = 1058 wide, too wide for 864; with
    // four lines the longest row is (1, 2), 752 wide.
    const DailyPacking phone = PackDaily({3, 3, 4, 5, 6}, 3, 1080);
    EXPECT_EQ(phone.lines, 4);
    EXPECT_EQ(phone.rows.size(), 4u);
    // Never more than four lines, even when four do not fit either.
    EXPECT_EQ(PackDaily({7, 7, 7, 7, 7, 7, 7, 7}, 3, 100).lines, 4);
}

TEST(WordsLayout, NextHintWalksFirstLettersOfAllWordsBeforeSecondOnes) {
    const std::vector<int> lengths{3, 4, 2};
    std::set<std::pair<int, int>> shown;
    const ShownFn isShown = [&shown](int w, int l) { return shown.count({w, l}) != 0; };
    const std::vector<int> order{2, 0, 1};
    std::vector<std::pair<int, int>> picks;
    for (int i = 0; i < 9; ++i) {
        const auto pick = NextHint(order, lengths, isShown);
        picks.push_back(pick);
        shown.insert(pick);
    }
    EXPECT_THAT(picks, ElementsAre(std::pair(2, 0), std::pair(0, 0), std::pair(1, 0), std::pair(2, 1), std::pair(0, 1),
                                   std::pair(1, 1), std::pair(0, 2), std::pair(1, 2), std::pair(1, 3)));
    EXPECT_EQ(NextHint(order, lengths, isShown), std::pair(-1, -1));
    // Letters beyond the seventh are never chosen.
    EXPECT_EQ(NextHint({0}, {9}, [](int, int l) { return l < 7; }), std::pair(-1, -1));
}

TEST(WordsLayout, TrailStepsRoundHalvesToEven) {
    struct Case {
        float distance;
        int steps;
    };
    for (const Case c : {Case{0.25f, 2}, {0.75f, 8}, {0.35f, 4}, {0.45f, 4}, {0, 1}, {0.04f, 1}, {1.0f, 10}, {2.5f, 25}})
        EXPECT_EQ(TrailSteps(c.distance, 10), c.steps) << c.distance;
    EXPECT_EQ(TrailSteps(-1, 10), -1);
    EXPECT_EQ(TrailSteps(std::numeric_limits<float>::infinity(), 10), -1);
    EXPECT_EQ(TrailSteps(std::numeric_limits<float>::quiet_NaN(), 10), -1);
}

TEST(WordsLayout, TrailThinsInTheMiddleOfLongSegments) {
    EXPECT_FLOAT_EQ(TrailMiddleSize(1, 1, 0.1f, 2, 5), 1.0f);
    EXPECT_FLOAT_EQ(TrailMiddleSize(2, 1, 0.1f, 2, 5), 1.0f);
    EXPECT_FLOAT_EQ(TrailMiddleSize(3.5f, 1, 0.1f, 2, 5), 0.55f);
    EXPECT_FLOAT_EQ(TrailMiddleSize(9, 1, 0.1f, 2, 5), 0.1f);
    // n = 4: dots 0..2 run from start to middle, 3..4 from middle to end.
    EXPECT_FLOAT_EQ(TrailDotScale(0, 4, 1, 0.2f, 0.6f, Linear, Linear), 1.0f);
    EXPECT_FLOAT_EQ(TrailDotScale(1, 4, 1, 0.2f, 0.6f, Linear, Linear), 0.6f);
    EXPECT_FLOAT_EQ(TrailDotScale(2, 4, 1, 0.2f, 0.6f, Linear, Linear), 0.2f);
    EXPECT_FLOAT_EQ(TrailDotScale(3, 4, 1, 0.2f, 0.6f, Linear, Linear), 0.4f);
    EXPECT_FLOAT_EQ(TrailDotScale(4, 4, 1, 0.2f, 0.6f, Linear, Linear), 0.6f);
    // An odd n: h = 1.5, dot 2 is already on the way to the end.
    EXPECT_FLOAT_EQ(TrailDotScale(1, 3, 1, 0.4f, 1, Linear, Linear), 0.6f);
    EXPECT_NEAR(TrailDotScale(2, 3, 1, 0.4f, 1, Linear, Linear), 0.6f, 1e-6f);
    // n = 1 (a zero-length segment): the start and the end dot.
    EXPECT_FLOAT_EQ(TrailDotScale(0, 1, 1, 1, 0.5f, Linear, Linear), 1.0f);
    EXPECT_FLOAT_EQ(TrailDotScale(1, 1, 1, 1, 0.5f, Linear, Linear), 0.5f);
}

TEST(WordsLayout, SuperHintPickPaysWithSpecialHintsFirst) {
    const SuperHintPick coinsToo = PriceSuperHintPick(4, 2, 1000, 1, 100);
    EXPECT_EQ(coinsToo.specialHintsLeft, 0);
    EXPECT_EQ(coinsToo.coinsLeft, 800);
    EXPECT_TRUE(coinsToo.showCoinPanel);
    EXPECT_FALSE(coinsToo.showNumberPanel);
    const SuperHintPick exact = PriceSuperHintPick(3, 3, 500, 1, 100);
    EXPECT_EQ(exact.specialHintsLeft, 0);
    EXPECT_EQ(exact.coinsLeft, 500);
    EXPECT_TRUE(exact.showCoinPanel);
    EXPECT_FALSE(exact.showNumberPanel);
    const SuperHintPick spare = PriceSuperHintPick(1, 3, 500, 1, 100);
    EXPECT_EQ(spare.specialHintsLeft, 2);
    EXPECT_TRUE(spare.showNumberPanel);
    // A discount factor is truncated into the price of a cell.
    EXPECT_EQ(PriceSuperHintPick(2, 0, 500, 0.555f, 100).coinsLeft, 500 - 2 * 55);
    EXPECT_TRUE(CanCheckOneMore(1, 0, 1, 100));
    EXPECT_TRUE(CanCheckOneMore(0, 100, 1, 100));
    EXPECT_FALSE(CanCheckOneMore(0, 99, 1, 100));
}
