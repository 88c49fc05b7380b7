#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Makes the words of a daily level from a template's word lengths: one main word of the largest
// length whose letters (with at most one added vowel) become the circle, and one word per slot
// spelled from those letters. Recently used words and letter sets are avoided, and the kitchen's
// keywords of later levels are never used from the length lists.
//
// Three iterations: 1 takes partner words from the suitable-words index; 2 adds one vowel to the
// main word's letters and takes partners from the length lists, each vowel once; 3 does the same
// with the recently used words allowed back. The generator works on copies of every list it is
// given and always ends: when no level can be made it reports failure.
//
// Randomness comes from loom::Random (seed it for a repeatable run).
class DailyLevelGenerator {
public:
    using LengthLists = std::map<std::string, std::vector<std::string>>;
    // Main-list entry numbers of the partners of `neededSize` letters; nothing when the index does
    // not hold the word.
    using SuitableWords = std::function<std::optional<std::vector<int>>(std::string_view word, int neededSize)>;

    struct Source {
        const LengthLists* lengthLists = nullptr;       // "Words" + length -> words
        const std::vector<std::string>* allWords = nullptr;  // main list in index order
        SuitableWords suitableWords;
        std::vector<std::string> usedWords;               // words of the last generated levels
        std::vector<std::vector<char32_t>> usedChars;     // letter sets of the last generated levels
        std::vector<std::string> kitchenWords;            // keywords of levels above the current one
        std::vector<char32_t> vowels;                     // the added-vowel candidates
        bool dontUseUsedWordsAndChars = true;
        int currentLevel = 0;                             // for the log line only
        int historyLevels = 10;                           // for the log line only
    };

    struct Result {
        bool success = false;
        std::vector<std::string> words;    // one per slot, slot order
        std::vector<char32_t> chars;       // the circle's letters, shuffled
        int tries = 0;                     // main words drawn over all passes
        int iteration = 0;                 // the iteration that ended
        int passes = 0;
    };

    // The template index for daily day `day` (both bounds drawn inclusive): days 0-8 from 10 d + 20
    // to 10 d + 29, days 9-17 from 100 d - 800 to 100 d - 701, later days from 900 to the last
    // template. With no more than 900 templates the later days take the last template.
    static int GetDailyLevelIndex(int day, int numberOfLevels);

    // `sump` holds the words accepted for the current main word; it is emptied at each rejected
    // main word and keeps the words of a successful level.
    static Result Generate(const std::vector<int>& wordsLenths, const Source& source, std::vector<std::string>& sump);
};
