#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"

// The grid of the level's words: a 10 by 10 crossword, or the daily level's words one per row.
// It keeps which letters are shown; cells are row * 10 + column.
class WordsViewController : public loom::Component {
public:
    static constexpr float kCellSize = 0.5f;  // world units

    void ClearAll();
    void InitWithCrossword(const std::vector<std::string>& words, const std::vector<std::vector<int>>& positions,
                           const std::vector<int>& coinPositions);
    void InitWithWords(const std::vector<std::string>& words, const std::map<int, std::vector<int>>& coins,
                       bool animated);
    // Shows every letter of word `index`; the coin cells it opened lose their coin.
    void OpenWord(int index, const std::vector<int>& openedCoinCells = {});
    // Flashes an already shown word.
    void BulbWord(int index);

    // World position of a crossword cell, and of letter `charIndex` of daily word `wordIndex`.
    loom::Vec3 GetCharPositionCrossword(int cell) const;
    loom::Vec3 GetCharPositionRegular(int wordIndex, int charIndex) const;
    // Letter indexes of word `wordIndex` already shown (through crossing words or hints).
    std::vector<int> GetCharIndexesWithHintsOrCharsOpened(int wordIndex) const;

    bool IsCrossword() const { return crossword_; }
    bool IsWordOpened(int index) const { return openedWords_.count(index) != 0; }
    int BulbCount() const { return bulbs_; }
    const std::vector<int>& CoinCells() const { return coins_; }

private:
    bool IsLetterShown(int wordIndex, int charIndex) const;

    bool crossword_ = false;
    std::vector<std::string> words_;
    std::vector<std::vector<int>> positions_;
    std::vector<int> coins_;
    std::map<int, std::vector<int>> dailyCoins_;
    std::set<int> openedWords_;
    std::set<int> openedCells_;
    int bulbs_ = 0;
};
