/*
 * Pure calculations on numbers and index lists, with no state between calls. Rows hold indexes
 * into `lengths`, and PackRows, RowSize and RowPixelWidth rely on them being in range. PackDaily
 * packs, measures the middle row and repeats with more lines while the fit is too small;
 * DisplayOrder flattens such rows into the order NextHint searches.
 */
#include "game/views/WordsLayout.h"

#include <algorithm>
#include <cmath>

namespace WordsLayout {

float FitScale(bool daily, float viewWidth, float viewHeight, float canvasScale, float width, float height) {
    // A size of zero or less puts no limit on the scale, so the upper clamp decides. A block 1020
    // wide in a 1080 view at canvas scale 1 gives 864 / 1020, about 0.85.
    const float w = width > 0 ? viewWidth * canvasScale * 0.8f / width : 1e9f;
    if (daily) return std::clamp(w, 0.1f, 1.2f);
    const float h = height > 0 ? viewHeight * canvasScale * 0.7f / height : 1e9f;
    return std::clamp(std::min(w, h), 0.1f, 2.0f);
}

int RowSize(const std::vector<int>& row, const std::vector<int>& lengths) {
    // One gap fewer than there are words: lengths 4 and 5 give 1 + 9 = 10. The empty row is
    // handled apart, as it would otherwise count -1.
    int size = row.empty() ? 0 : static_cast<int>(row.size()) - 1;
    for (int word : row) size += lengths[static_cast<std::size_t>(word)];
    return size;
}

float RowPixelWidth(const std::vector<int>& row, const std::vector<int>& lengths) {
    float width = 0;
    for (int word : row) width += kCellPixels * static_cast<float>(lengths[static_cast<std::size_t>(word)]) + kRowPadding;
    return width;
}

namespace {

// Index of the smallest row (the earlier on ties), skipping `skip`.
std::size_t Shortest(const std::vector<std::vector<int>>& rows, const std::vector<int>& lengths, std::size_t skip) {
    // rows.size() stands for "none found yet", and is returned when no row is eligible. Passing it
    // as `skip` skips nothing.
    std::size_t best = rows.size();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (r == skip) continue;
        if (best == rows.size() || RowSize(rows[r], lengths) < RowSize(rows[best], lengths)) best = r;
    }
    return best;
}

std::size_t Longest(const std::vector<std::vector<int>>& rows, const std::vector<int>& lengths) {
    std::size_t best = 0;
    for (std::size_t r = 1; r < rows.size(); ++r)
        if (RowSize(rows[r], lengths) > RowSize(rows[best], lengths)) best = r;
    return best;
}

}  // namespace

// Starts with one row per word and merges until the target is met. Lengths 3, 5, 4, 6 with three
// lines: words 0 and 2 join (size 8), leaving sizes 8, 5, 6; the longest then swaps with index 1,
// giving {1}, {0, 2}, {3}.
std::vector<std::vector<int>> PackRows(const std::vector<int>& lengths, int lines) {
    std::vector<std::vector<int>> rows;
    for (std::size_t i = 0; i < lengths.size(); ++i) rows.push_back({static_cast<int>(i)});
    // At least one row is the target, so inside the loop there are two or more and the second
    // search always finds a partner.
    const std::size_t target = static_cast<std::size_t>(std::max(lines, 1));
    while (rows.size() > target) {
        const std::size_t a = Shortest(rows, lengths, rows.size());
        const std::size_t b = Shortest(rows, lengths, a);
        rows[a].insert(rows[a].end(), rows[b].begin(), rows[b].end());
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(b));
    }
    if (!rows.empty()) std::swap(rows[Longest(rows, lengths)], rows[rows.size() / 2]);
    return rows;
}

DailyPacking PackDaily(const std::vector<int>& lengths, int preferredLines, float viewWidth) {
    DailyPacking packing;
    packing.lines = preferredLines;
    for (;;) {
        packing.rows = PackRows(lengths, packing.lines);
        // PackRows has put the row with the largest RowSize in the middle, so that one is
        // measured. Words of 4 and 5 letters take 102 * 9 + 2 * 70 = 1058 units.
        const float width = packing.rows.empty() ? 0 : RowPixelWidth(packing.rows[packing.rows.size() / 2], lengths);
        packing.scale = FitScale(true, viewWidth, 0, 1, width, 0);
        // The check comes before the increment, so 3 can still become 4, and the fourth attempt is
        // returned whatever its scale. That bounds the loop.
        if (packing.lines <= 3 && packing.scale < 1) {
            ++packing.lines;
            continue;
        }
        return packing;
    }
}

std::vector<int> DisplayOrder(const std::vector<std::vector<int>>& rows) {
    std::vector<int> order;
    for (const auto& row : rows) order.insert(order.end(), row.begin(), row.end());
    return order;
}

std::pair<int, int> NextHint(const std::vector<int>& order, const std::vector<int>& lengths, const ShownFn& shown) {
    for (int letter = 0; letter < kHintPositions; ++letter)
        for (int word : order) {
            if (word < 0 || static_cast<std::size_t>(word) >= lengths.size()) continue;
            if (letter < lengths[static_cast<std::size_t>(word)] && !shown(word, letter)) return {word, letter};
        }
    return {-1, -1};
}

int TrailSteps(float distance, int samplingRate) {
    const float raw = distance * static_cast<float>(samplingRate);
    // Checked before the cast, because converting a non-finite float to int is undefined.
    if (!std::isfinite(raw) || raw < 0) return -1;
    // The default rounding mode rounds halves to the even neighbour.
    const int n = static_cast<int>(std::nearbyint(raw));
    return n == 0 ? 1 : n;
}

float TrailMiddleSize(float distance, float startSize, float minSize, float thinFrom, float thinTo) {
    const float span = thinTo - thinFrom;
    // Equal thresholds would divide by zero, so the size then jumps to minSize at `thinTo`.
    const float f = span != 0 ? std::clamp((distance - thinFrom) / span, 0.0f, 1.0f) : (distance >= thinTo ? 1.0f : 0.0f);
    return startSize + (minSize - startSize) * f;
}

float TrailDotScale(int i, int n, float startSize, float middle, float endSize, const EaseFn& easeStart,
                    const EaseFn& easeEnd) {
    // h is the exact half and q the last index of the first half. With n = 5, dot 2 is at 2 / 2.5
    // = 0.8 of the first ease and dot 3 at 0.5 / 2.5 = 0.2 of the second; with n = 4, dot 2 is
    // exactly the middle.
    const float h = static_cast<float>(n) / 2.0f;
    const int q = n / 2;
    if (i <= q) {
        const float t = h > 0 ? std::clamp(static_cast<float>(i) / h, 0.0f, 1.0f) : 0.0f;
        return startSize + (middle - startSize) * easeStart(t);
    }
    const float t = h > 0 ? std::clamp((static_cast<float>(i) - h) / h, 0.0f, 1.0f) : 1.0f;
    return middle + (endSize - middle) * easeEnd(t);
}

SuperHintPick PriceSuperHintPick(int checked, int specialHints, int coins, float priceFactor, int cellPrice) {
    SuperHintPick pick;
    // The price of one cell is cut to whole coins before it is multiplied: 1.5 * 25 gives 37. With
    // 5 cells checked, 2 special hints, 100 coins and a price of 20, 3 * 20 is paid and 40 coins
    // are left.
    const int price = static_cast<int>(priceFactor * static_cast<float>(cellPrice));
    if (specialHints < checked) {
        pick.specialHintsLeft = 0;
        pick.coinsLeft = coins - (checked - specialHints) * price;
    } else {
        pick.specialHintsLeft = specialHints - checked;
        pick.coinsLeft = coins;
    }
    // When the pick uses up the special hints exactly, no coins are spent yet, but the coin panel
    // shows because a further cell would cost coins.
    pick.showNumberPanel = checked < specialHints;
    pick.showCoinPanel = checked >= specialHints;
    return pick;
}

bool CanCheckOneMore(int specialHintsLeft, int coinsLeft, float priceFactor, int cellPrice) {
    // One special hint left is enough, whatever the coins; the price counts only once they are
    // used up.
    if (specialHintsLeft > 0) return true;
    return priceFactor * static_cast<float>(cellPrice) <= static_cast<float>(coinsLeft);
}

}  // namespace WordsLayout
