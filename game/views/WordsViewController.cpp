#include "game/views/WordsViewController.h"

#include <algorithm>

#include "engine/runtime/SceneObject.h"
#include "game/content/WordText.h"

void WordsViewController::ClearAll() {
    crossword_ = false;
    words_.clear();
    positions_.clear();
    coins_.clear();
    dailyCoins_.clear();
    openedWords_.clear();
    openedCells_.clear();
    bulbs_ = 0;
}

void WordsViewController::InitWithCrossword(const std::vector<std::string>& words,
                                            const std::vector<std::vector<int>>& positions,
                                            const std::vector<int>& coinPositions) {
    ClearAll();
    crossword_ = true;
    words_ = words;
    positions_ = positions;
    coins_ = coinPositions;
}

void WordsViewController::InitWithWords(const std::vector<std::string>& words,
                                        const std::map<int, std::vector<int>>& coins, bool /*animated*/) {
    ClearAll();
    words_ = words;
    dailyCoins_ = coins;
}

void WordsViewController::OpenWord(int index, const std::vector<int>& openedCoinCells) {
    if (index < 0 || static_cast<std::size_t>(index) >= words_.size()) return;
    openedWords_.insert(index);
    if (crossword_ && static_cast<std::size_t>(index) < positions_.size())
        for (int cell : positions_[static_cast<std::size_t>(index)]) openedCells_.insert(cell);
    for (int cell : openedCoinCells) {
        auto it = std::find(coins_.begin(), coins_.end(), cell);
        if (it != coins_.end()) coins_.erase(it);
    }
}

void WordsViewController::BulbWord(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < words_.size()) ++bulbs_;
}

loom::Vec3 WordsViewController::GetCharPositionCrossword(int cell) const {
    const loom::Vec3 origin = GetTransform().Position();
    const float column = static_cast<float>(cell % 10);
    const float row = static_cast<float>(cell / 10);
    return {origin.x + (column - 4.5f) * kCellSize, origin.y - (row - 4.5f) * kCellSize, 0};
}

loom::Vec3 WordsViewController::GetCharPositionRegular(int wordIndex, int charIndex) const {
    const loom::Vec3 origin = GetTransform().Position();
    return {origin.x + static_cast<float>(charIndex) * kCellSize, origin.y - static_cast<float>(wordIndex) * kCellSize,
            0};
}

bool WordsViewController::IsLetterShown(int wordIndex, int charIndex) const {
    if (openedWords_.count(wordIndex)) return true;
    if (!crossword_ || static_cast<std::size_t>(wordIndex) >= positions_.size()) return false;
    const auto& cells = positions_[static_cast<std::size_t>(wordIndex)];
    return static_cast<std::size_t>(charIndex) < cells.size() &&
           openedCells_.count(cells[static_cast<std::size_t>(charIndex)]) != 0;
}

std::vector<int> WordsViewController::GetCharIndexesWithHintsOrCharsOpened(int wordIndex) const {
    std::vector<int> out;
    if (wordIndex < 0 || static_cast<std::size_t>(wordIndex) >= words_.size()) return out;
    const int letters = static_cast<int>(WordText::Length(words_[static_cast<std::size_t>(wordIndex)]));
    for (int i = 0; i < letters; ++i)
        if (IsLetterShown(wordIndex, i)) out.push_back(i);
    return out;
}
