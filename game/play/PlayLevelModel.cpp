/*
 * Keeps the rules for finding words in a level and, in a crossword, for opening cells and
 * collecting coins. Words and their cell lists are tied by index, so wordsOnLevel and
 * crossPositions must stay in the same order. Set-up fills the lists, adds the keyword's coins and
 * then restores the solved cells; after that FindWord moves the state forward. The static helpers
 * work on code points, so a letter of several bytes counts once.
 */
#include "game/play/PlayLevelModel.h"

#include <algorithm>

#include "game/content/WordText.h"

void PlayLevelModel::Clear() {
    crossword = false;
    wordsOnLevel.clear();
    solvedWords.clear();
    extraWords.clear();
    charsOnGamefield.clear();
    crossPositions.clear();
    crossCoinsPositions.clear();
    solvedPositions.clear();
    keyword.clear();
    bonusCoinsWords.clear();
}

// The comparison is exact, so the word must have the same case and encoding as the level's list;
// of duplicates the first index is returned.
int PlayLevelModel::WordIndex(std::string_view word) const {
    for (std::size_t i = 0; i < wordsOnLevel.size(); ++i)
        if (wordsOnLevel[i] == word) return static_cast<int>(i);
    return -1;
}

bool PlayLevelModel::IsSolved(std::string_view word) const {
    return std::find(solvedWords.begin(), solvedWords.end(), word) != solvedWords.end();
}

bool PlayLevelModel::IsExtra(std::string_view word) const {
    return std::find(extraWords.begin(), extraWords.end(), word) != extraWords.end();
}

bool PlayLevelModel::AllWordsFound() const {
    // all_of is true for an empty list, so without this line an unfilled level would count as
    // finished.
    if (wordsOnLevel.empty()) return false;
    return std::all_of(wordsOnLevel.begin(), wordsOnLevel.end(), [this](const std::string& w) { return IsSolved(w); });
}

bool PlayLevelModel::HasWordOfLength(std::size_t letters) const {
    return std::any_of(wordsOnLevel.begin(), wordsOnLevel.end(),
                       [letters](const std::string& w) { return Letters(w) == letters; });
}

// Does not look at solvedPositions, so it belongs before RestoreSolvedCells; run afterwards, it
// would put coins back on cells already open.
void PlayLevelModel::AddKeywordCoins(std::string_view upperKeyword) {
    if (upperKeyword.empty()) return;
    const int index = WordIndex(upperKeyword);
    if (index < 0 || static_cast<std::size_t>(index) >= crossPositions.size()) return;
    // The search keeps a cell from being listed twice: coins {4} and keyword cells {4, 5} give {4,
    // 5}.
    for (int cell : crossPositions[static_cast<std::size_t>(index)])
        if (std::find(crossCoinsPositions.begin(), crossCoinsPositions.end(), cell) == crossCoinsPositions.end())
            crossCoinsPositions.push_back(cell);
}

// Relies on solvedWords, crossPositions and the coins being filled already. The list is rebuilt
// from nothing, so repeated calls do not make it grow.
void PlayLevelModel::RestoreSolvedCells() {
    solvedPositions.clear();
    for (std::size_t i = 0; i < wordsOnLevel.size() && i < crossPositions.size(); ++i) {
        if (!IsSolved(wordsOnLevel[i])) continue;
        for (int cell : crossPositions[i]) solvedPositions.push_back(cell);
    }
    // With solved words on cells {1, 2, 3} and {3, 13} and coins {3, 50}, the first word removes
    // 3, the second finds no coin there, and {50} remains.
    for (std::size_t i = 0; i < wordsOnLevel.size() && i < crossPositions.size(); ++i) {
        if (!IsSolved(wordsOnLevel[i])) continue;
        for (int cell : crossPositions[i]) {
            auto it = std::find(crossCoinsPositions.begin(), crossCoinsPositions.end(), cell);
            if (it != crossCoinsPositions.end()) crossCoinsPositions.erase(it);
        }
    }
}

// Does not check whether the word was found before, so callers should ask IsSolved first; a second
// call would add the word and its cells again.
PlayLevelModel::FoundWord PlayLevelModel::FindWord(std::string_view word) {
    FoundWord result;
    result.index = WordIndex(word);
    if (result.index < 0) return result;
    const auto index = static_cast<std::size_t>(result.index);
    solvedWords.emplace_back(word);
    // Outside a crossword, or for a word with no cell list, recording the word is all there is to
    // do.
    if (!crossword || index >= crossPositions.size()) return result;

    for (int cell : crossPositions[index]) {
        solvedPositions.push_back(cell);
        auto coin = std::find(crossCoinsPositions.begin(), crossCoinsPositions.end(), cell);
        if (coin != crossCoinsPositions.end()) {
            result.coinCells.push_back(cell);
            crossCoinsPositions.erase(coin);
        }
    }
    // One pass is enough: a word completed by crossings has all its cells open already, so it
    // opens nothing new for others. The word just found is skipped because it is in solvedWords by
    // now.
    for (std::size_t i = 0; i < wordsOnLevel.size() && i < crossPositions.size(); ++i) {
        if (IsSolved(wordsOnLevel[i])) continue;
        const auto& cells = crossPositions[i];
        const bool open = std::all_of(cells.begin(), cells.end(), [this](int c) {
            return std::find(solvedPositions.begin(), solvedPositions.end(), c) != solvedPositions.end();
        });
        if (!open) continue;
        solvedWords.push_back(wordsOnLevel[i]);
        result.byCrossing.push_back(wordsOnLevel[i]);
    }
    return result;
}

// For cells {3, 13, 23} with 13 open the result is {1}: positions within the word, not cell
// numbers.
std::vector<int> PlayLevelModel::OpenedLetterIndexes(int wordIndex) const {
    std::vector<int> out;
    if (!crossword || wordIndex < 0 || static_cast<std::size_t>(wordIndex) >= crossPositions.size()) return out;
    const auto& cells = crossPositions[static_cast<std::size_t>(wordIndex)];
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (std::find(solvedPositions.begin(), solvedPositions.end(), cells[i]) != solvedPositions.end())
            out.push_back(static_cast<int>(i));
    return out;
}

// For ABBA and CAB the order is A, B, C and the highest counts are 2, 2, 1, which gives A, A, B,
// B, C.
std::vector<char32_t> PlayLevelModel::CalcChars(const std::vector<std::string>& words) {
    std::vector<char32_t> order;
    std::vector<int> counts;
    std::vector<std::u32string> decoded;
    decoded.reserve(words.size());
    for (const auto& w : words) {
        decoded.push_back(Decode(w));
        for (char32_t c : decoded.back())
            if (std::find(order.begin(), order.end(), c) == order.end()) {
                order.push_back(c);
                counts.push_back(1);
            }
    }
    // Takes the maximum over the words, not the sum, because the words are spelled one at a time
    // from the same letters.
    for (const auto& w : decoded) {
        for (std::size_t i = 0; i < order.size(); ++i) {
            const int inWord = static_cast<int>(std::count(w.begin(), w.end(), order[i]));
            counts[i] = std::max(counts[i], inWord);
        }
    }
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < order.size(); ++i) out.insert(out.end(), static_cast<std::size_t>(counts[i]), order[i]);
    return out;
}

bool PlayLevelModel::CheckIfWordIsInChars(std::u32string_view word, const std::vector<char32_t>& chars) {
    // Works on a copy, from which used letters are removed: ABA fails against {A, B} at its second
    // A. An empty word passes.
    std::vector<char32_t> left = chars;
    for (char32_t c : word) {
        auto it = std::find(left.begin(), left.end(), c);
        if (it == left.end()) return false;
        left.erase(it);
    }
    return true;
}

bool PlayLevelModel::CheckIfWordIsInChars(std::string_view word, const std::vector<char32_t>& chars) {
    // The decoded temporary lives until the call returns, so the view into it stays valid.
    return CheckIfWordIsInChars(std::u32string_view(Decode(word)), chars);
}

std::size_t PlayLevelModel::Letters(std::string_view word) { return WordText::Length(word); }

std::u32string PlayLevelModel::Decode(std::string_view word) { return WordText::Decode(word); }

std::string PlayLevelModel::Encode(const std::vector<char32_t>& letters) {
    return WordText::Encode(std::u32string_view(letters.data(), letters.size()));
}
