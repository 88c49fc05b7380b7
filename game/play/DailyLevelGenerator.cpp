/*
 * Picks a daily template number and fills the template's slots with words spelled from one set of
 * letters. Generate runs passes: a pass filters and shuffles fresh copies of the length lists,
 * draws main words until one fills all slots, and otherwise hands over to the next vowel or
 * iteration. Progress is certain because a failed main word either leaves its list or joins
 * charsRejected, and a spent vowel leaves the local vowel list. The caller's sump is shared state:
 * it collects the accepted words and is emptied when a main word fails.
 */
#include "game/play/DailyLevelGenerator.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "engine/os/Log.h"
#include "engine/os/Random.h"
#include "game/play/PlayLevelModel.h"

namespace {

std::string LengthKey(int length) { return "Words" + std::to_string(length); }

bool Contains(const std::vector<std::string>& list, const std::string& word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

}  // namespace

// Random::Range excludes its upper bound for integers, so day 3 gives 50 to 59 and day 9 gives 100
// to 199. In the last case the bound is last + 1 so that the last template can be drawn; with no
// templates at all the result is 0.
int DailyLevelGenerator::GetDailyLevelIndex(int day, int numberOfLevels) {
    if (day < 9) return loom::Random::Range(10 * day + 20, 10 * day + 30);
    if (day <= 17) return loom::Random::Range(100 * day - 800, 100 * day - 700);
    const int last = numberOfLevels - 1;
    if (last < 900) return std::max(last, 0);
    return loom::Random::Range(900, last + 1);
}

// Words already in sump on entry count as taken until the first rejected main word clears it. A
// failed result still carries the iteration, passes and tries reached.
DailyLevelGenerator::Result DailyLevelGenerator::Generate(const std::vector<int>& wordsLenths, const Source& source,
                                                         std::vector<std::string>& sump) {
    Result result;
    if (wordsLenths.empty() || !source.lengthLists || !source.allWords) {
        loom::Log::Debug("MGM: Cant create level, cant find words");
        return result;
    }
    const int mainLength = *std::max_element(wordsLenths.begin(), wordsLenths.end());
    const std::string mainKey = LengthKey(mainLength);
    const std::unordered_set<std::string> used(source.usedWords.begin(), source.usedWords.end());
    const std::unordered_set<std::string> kitchen(source.kitchenWords.begin(), source.kitchenWords.end());
    const std::vector<std::string>& allWords = *source.allWords;

    // A local copy, because vowels are struck off as their passes fail and the full set is needed
    // again for iteration 3.
    std::vector<char32_t> vowels = source.vowels;
    std::vector<std::string> slots(wordsLenths.size());
    int iteration = 1;

    // One round is one pass. With three vowels and no success there are 1 + 3 + 3 = 7 passes: one
    // without a vowel, then three in iteration 2 and three in iteration 3.
    for (;;) {
        ++result.passes;
        result.iteration = iteration;
        // The pass's own copies of the length lists.
        LengthLists pass;
        const bool dropUsed = iteration <= 2 && source.dontUseUsedWordsAndChars;
        for (const auto& [key, list] : *source.lengthLists) {
            std::vector<std::string> copy;
            copy.reserve(list.size());
            // The views point into the source list, which stays unchanged, and not into the copy.
            // Having no duplicates also keeps the size comparison with charsRejected below exact.
            std::unordered_set<std::string_view> seen;  // a word listed twice is drawn once
            for (const auto& word : list) {
                if (dropUsed && used.count(word)) continue;
                if (kitchen.count(word)) continue;
                if (!seen.insert(word).second) continue;
                copy.push_back(word);
            }
            // Iterations 2 and 3 take the first fitting partner in list order, so this shuffle is
            // what varies their choice.
            PlayLevelModel::Shuffle(copy);
            pass.emplace(key, std::move(copy));
        }
        char32_t vowel = 0;
        if (iteration >= 2) {
            if (vowels.empty()) {
                loom::Log::Debug("MGM: Cant create level, cant find words");
                return result;
            }
            vowel = vowels[static_cast<std::size_t>(loom::Random::Range(0, static_cast<int>(vowels.size())))];
        }
        // Stands in when there is no list of the main length: the draw loop is then skipped and
        // the iterations run out normally.
        std::vector<std::string> none;
        auto mainIt = pass.find(mainKey);
        std::vector<std::string>& mainList = mainIt != pass.end() ? mainIt->second : none;
        // Iterations 2 and 3 keep a main word that fails the letters check in the list (it may still
        // be a partner) but draw it no more in this pass, so the pass ends when only such are left.
        std::unordered_set<std::string> charsRejected;

        while (mainList.size() > charsRejected.size()) {
            ++result.tries;
            std::size_t mainIndex = 0;
            if (charsRejected.empty()) {
                mainIndex = static_cast<std::size_t>(loom::Random::Range(0, static_cast<int>(mainList.size())));
            } else {
                // Draws the k-th word that is not rejected. With five words of which two are
                // rejected, k is 0 to 2, and k = 1 stops at the second word still allowed.
                int k = loom::Random::Range(0, static_cast<int>(mainList.size() - charsRejected.size()));
                for (mainIndex = 0; mainIndex < mainList.size(); ++mainIndex) {
                    if (charsRejected.count(mainList[mainIndex])) continue;
                    if (k-- == 0) break;
                }
                if (mainIndex >= mainList.size()) break;  // nothing left to draw in this pass
            }
            const std::string mainWord = mainList[mainIndex];
            const std::u32string decoded = PlayLevelModel::Decode(mainWord);
            std::vector<char32_t> candidate(decoded.begin(), decoded.end());
            // The added vowel belongs to the letter set compared with the history, so a word
            // refused in one pass may be accepted with another vowel.
            if (iteration >= 2) candidate.push_back(vowel);

            const bool charsUsed = std::any_of(source.usedChars.begin(), source.usedChars.end(),
                                               [&](const std::vector<char32_t>& level) {
                                                   return PlayLevelModel::ScrambledEquals(candidate, level);
                                               });
            if (charsUsed) {
                loom::Log::Debug("MGM: Chars already used in last " + std::to_string(source.historyLevels) +
                                 " levels. Next main word");
                if (iteration == 1) mainList.erase(mainList.begin() + static_cast<std::ptrdiff_t>(mainIndex));
                else charsRejected.insert(mainWord);
                continue;
            }

            // The main word gets no slot of its own. In iterations 2 and 3 it can still fill one,
            // because it remains in the list of its length while it is being tried.
            std::fill(slots.begin(), slots.end(), std::string());
            bool rejected = false;
            for (std::size_t i = 0; i < wordsLenths.size() && !rejected; ++i) {
                const int n = wordsLenths[i];
                bool accepted = false;
                if (iteration == 1) {
                    std::optional<std::vector<int>> partners;
                    // An unset function or a word unknown to the index leaves partners empty, and
                    // the main word is rejected.
                    if (source.suitableWords) partners = source.suitableWords(mainWord, n);
                    if (partners) {
                        while (!partners->empty()) {
                            const auto p = static_cast<std::size_t>(
                                loom::Random::Range(0, static_cast<int>(partners->size())));
                            const int entry = (*partners)[p];
                            // Drawn entries are removed, so the loop ends after at most one look
                            // at each partner.
                            partners->erase(partners->begin() + static_cast<std::ptrdiff_t>(p));
                            if (entry < 0 || static_cast<std::size_t>(entry) >= allWords.size()) continue;
                            const std::string& word = allWords[static_cast<std::size_t>(entry)];
                            if (Contains(sump, word) || used.count(word)) continue;
                            slots[i] = word;
                            accepted = true;
                            break;
                        }
                    }
                } else {
                    auto listIt = pass.find(LengthKey(n));
                    // Every pass holds the same keys as the source, so a later pass could not
                    // supply this length either; the whole run ends here.
                    if (listIt == pass.end()) {
                        loom::Log::Debug("MGM: Wrong word size in Levels");
                        return result;
                    }
                    for (const auto& word : listIt->second) {
                        if (word.empty() || Contains(sump, word) || Contains(slots, word)) continue;
                        if (!PlayLevelModel::CheckIfWordIsInChars(std::string_view(word), candidate)) continue;
                        slots[i] = word;
                        accepted = true;
                        break;
                    }
                }
                if (accepted) sump.push_back(slots[i]);
                else rejected = true;
            }
            if (rejected) {
                sump.clear();
                // mainIndex is still valid because the list has not changed since the draw.
                // Erasing also stops this word from being a partner later in the pass.
                mainList.erase(mainList.begin() + static_cast<std::ptrdiff_t>(mainIndex));
                std::fill(slots.begin(), slots.end(), std::string());
                continue;
            }

            loom::Log::Debug("MGM: " + std::to_string(source.currentLevel) + " Level created, tryes of main words = " +
                             std::to_string(result.tries) + ", last iteration = " + std::to_string(iteration));
            PlayLevelModel::Shuffle(candidate);
            result.success = true;
            result.words = slots;
            result.chars = std::move(candidate);
            return result;
        }

        if (iteration == 1) {
            loom::Log::Debug("MGM: switching from iteration 1 to iteration 2 - using additional vowels");
            iteration = 2;
        } else if (vowels.size() >= 2) {
            // The vowel was drawn from this list, so find always succeeds. The last vowel is not
            // erased; the branches below then change the iteration or give up.
            vowels.erase(std::find(vowels.begin(), vowels.end(), vowel));
        } else if (iteration == 2) {
            iteration = 3;
            loom::Log::Debug("MGM: Can't create level, switching to iteration 3 - w/o cached words check");
            vowels = source.vowels;
        } else {
            loom::Log::Debug("MGM: Cant create level, cant find words");
            return result;
        }
    }
}
