#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/os/Random.h"

// The level on the play screen, apart from its views: the level's words, the letters of the circle,
// the found and extra words and, in a crossword, the cells of each word and the coin cells. Words
// are UTF-8 text in upper case as the content holds them; letters are code points.
class PlayLevelModel {
public:
    bool crossword = false;

    std::vector<std::string> wordsOnLevel;
    std::vector<std::string> solvedWords;
    std::vector<std::string> extraWords;
    std::vector<char32_t> charsOnGamefield;

    // Crossword: per word (order of wordsOnLevel) its cells 0 to 99; the cells still carrying a
    // coin; the cells of found words (a cell shared by two found words appears twice).
    std::vector<std::vector<int>> crossPositions;
    std::vector<int> crossCoinsPositions;
    std::vector<int> solvedPositions;
    std::string keyword;

    // Daily: word index to the letter indexes that carry a coin.
    std::map<int, std::vector<int>> bonusCoinsWords;

    // Everything emptied (the crossword flag included).
    void Clear();

    int WordIndex(std::string_view word) const;  // -1 when not a level word
    bool IsLevelWord(std::string_view word) const { return WordIndex(word) >= 0; }
    bool IsSolved(std::string_view word) const;
    bool IsExtra(std::string_view word) const;
    // Every level word is found (a level without words counts as not solved).
    bool AllWordsFound() const;
    // Some level word has `letters` letters.
    bool HasWordOfLength(std::size_t letters) const;

    // Crossword set-up: every cell of the keyword's word that has no coin gets one (nothing when
    // `upperKeyword` is empty or no level word).
    void AddKeywordCoins(std::string_view upperKeyword);
    // Crossword set-up after the found words were restored: solvedPositions is rebuilt from them,
    // and each of their cells loses one coin.
    void RestoreSolvedCells();

    // What finding a level word changed.
    struct FoundWord {
        int index = -1;                         // the word's index in wordsOnLevel
        std::vector<int> coinCells;             // crossword: coin cells the word opened (now gone)
        std::vector<std::string> byCrossing;    // crossword: further words whose cells are now all open
    };
    // Records a level word as found: appended to solvedWords and, in a crossword, its cells to
    // solvedPositions; unfound words whose cells are all open follow it, in level order; its coin
    // cells lose their coin. A word that is no level word changes nothing (index -1).
    FoundWord FindWord(std::string_view word);

    // The cell indexes (0 to 99) of the letters of word `wordIndex` already open in the grid
    // through found words; letter indexes, ascending.
    std::vector<int> OpenedLetterIndexes(int wordIndex) const;

    // The smallest multiset of letters that spells every word: letters in order of first
    // appearance, each as often as the word that needs it most.
    static std::vector<char32_t> CalcChars(const std::vector<std::string>& words);

    // For i from n - 1 down to 1: exchange element i with one drawn from the whole list.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        const int n = static_cast<int>(list.size());
        for (int i = n - 1; i >= 1; --i) {
            const int k = loom::Random::Range(0, n);
            std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(k)]);
        }
    }

    // Every letter of the word can be taken from `chars`, each element at most once.
    static bool CheckIfWordIsInChars(std::u32string_view word, const std::vector<char32_t>& chars);
    static bool CheckIfWordIsInChars(std::string_view word, const std::vector<char32_t>& chars);

    // Same elements with the same counts, in any order.
    template <class T>
    static bool ScrambledEquals(const std::vector<T>& list1, const std::vector<T>& list2) {
        if (list1.size() != list2.size()) return false;
        std::unordered_map<T, int> counts;
        for (const T& e : list1) ++counts[e];
        for (const T& e : list2) {
            auto it = counts.find(e);
            if (it == counts.end() || it->second == 0) return false;
            --it->second;
        }
        return true;
    }

    // Number of letters (code points) of a word.
    static std::size_t Letters(std::string_view word);
    static std::u32string Decode(std::string_view word);
    static std::string Encode(const std::vector<char32_t>& letters);
};
