#pragma once

#include <functional>
#include <utility>
#include <vector>

// The layout maths of the play screen's views, kept free of scene objects so that they can be checked
// on their own: the grid's fitting scale, the packing of a daily level's words into lines and their
// numbering, the choice of the cell the next hint opens, the trail's dot count and dot sizes, and what
// a super-hint pick costs.
namespace WordsLayout {

// Canvas units of one letter cell and of the padding of a daily word row.
inline constexpr float kCellPixels = 102;
inline constexpr float kRowPadding = 70;
// Letter positions a hint may open in each word (first to seventh).
inline constexpr int kHintPositions = 7;
inline constexpr int kMaxDailyLines = 4;

// The scale that fits a block of `width` by `height` canvas units into the view (`viewWidth` by
// `viewHeight`, times `canvasScale`): 80 % of the width, and for a crossword 70 % of the height too.
// Daily levels stay within 0.1 .. 1.2, crosswords within 0.1 .. 2.0.
float FitScale(bool daily, float viewWidth, float viewHeight, float canvasScale, float width, float height);

// Size of a row of words: their letters plus one per gap between words.
int RowSize(const std::vector<int>& row, const std::vector<int>& lengths);
// Canvas width of a row: 102 per letter and 70 per word.
float RowPixelWidth(const std::vector<int>& row, const std::vector<int>& lengths);

// Packs word indexes 0..n-1 into at most `lines` rows: the shortest row takes in the next shortest
// until few enough remain (earlier rows win ties), then the longest row is swapped into the middle.
std::vector<std::vector<int>> PackRows(const std::vector<int>& lengths, int lines);

struct DailyPacking {
    std::vector<std::vector<int>> rows;  // word indexes, in display order
    int lines = 0;                       // the number of lines tried last
    float scale = 1;
};
// The daily layout: `preferredLines` lines, one more (up to 4) while the longest row needs a scale
// below 1 in a view `viewWidth` wide.
DailyPacking PackDaily(const std::vector<int>& lengths, int preferredLines, float viewWidth);

// Word indexes in display order (row by row).
std::vector<int> DisplayOrder(const std::vector<std::vector<int>>& rows);

// The cell the next hint opens: for letter positions 0..6, and within one for each word in `order`,
// the first word long enough whose letter there is not shown yet. {-1, -1} when there is none.
using ShownFn = std::function<bool(int word, int letter)>;
std::pair<int, int> NextHint(const std::vector<int>& order, const std::vector<int>& lengths, const ShownFn& shown);

// Trail dots of a segment: distance x samplingRate rounded half to even, at least 1; -1 when the
// result is negative or not finite (nothing is drawn).
int TrailSteps(float distance, int samplingRate);
// Size of the middle dot: startSize up to `thinFrom`, `minSize` from `thinTo`, linear between.
float TrailMiddleSize(float distance, float startSize, float minSize, float thinFrom, float thinTo);
// Scale of dot i of n + 1: eased from startSize to middle over the first half, then to endSize.
using EaseFn = std::function<float(float)>;
float TrailDotScale(int i, int n, float startSize, float middle, float endSize, const EaseFn& easeStart,
                    const EaseFn& easeEnd);

// What a super-hint pick of `checked` cells leaves: special hints first, coins for the rest.
struct SuperHintPick {
    int specialHintsLeft = 0;
    int coinsLeft = 0;
    bool showNumberPanel = false;  // the special-hints number panel (checked < special hints)
    bool showCoinPanel = false;    // the coin panel (checked >= special hints)
};
SuperHintPick PriceSuperHintPick(int checked, int specialHints, int coins, float priceFactor, int cellPrice);
// Whether one more cell may be checked with what the pick leaves.
bool CanCheckOneMore(int specialHintsLeft, int coinsLeft, float priceFactor, int cellPrice);

}  // namespace WordsLayout
