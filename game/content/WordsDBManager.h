#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"
#include "game/content/TvConstants.h"
#include "game/content/WordTable.h"

class StatePersister;

// The word content of the current language: the main list (every word the game accepts), the same
// list grouped by word length, the bonus list of further accepted words, the quote integers and the
// suitable-words index the daily generator draws partner words from.
//
// A persistent scene component of the boot scene, reached through Toolbox::wordsDBManager. It loads
// its text assets one per frame when it starts and after every language change, reporting
// startWordsLoadProgress and startWordsLoaded on the state object:
//
//   "WordsDB/AllInOne/" + language + "Words"    main list, one upper-case word per line (needed)
//   "WordsDB/AllInOne/" + language + "Quote"    one decimal integer per line (needed)
//   "WordsDB/AllInOne/" + language + "Bonus"    bonus list (optional)
//   "WordsDB/AllInOneSortedWords/" + language + "STRSuitableWordsCache"
//       JSON array indexed by word length L; element L lists {"word", "sw"} per main word of L
//       letters, "sw"[n] the main-list entry numbers of its partner words of n letters
//   "WordsDB/AllInOneSortedWords/" + language + "STRSuitableWordsCacheWords"
//       the SHA-256 (hexadecimal) of the main list the index was made for; when it differs from the
//       list loaded the index is not used (an error line), and the daily generator works from the
//       length lists. An index shipped without it is used as it is.
//
// Lists are split by WordText::SplitLines and numbered from 0 in that order, empty entries
// included; the index refers to these numbers. Words have 2 to 7 letters; entries of 0 or 1
// letters share the list under the empty key, longer ones stay out of the length lists.
// Main thread only.
class WordsDBManager : public loom::Component {
public:
    using Languages = TvConstants::Languages;
    using SortedLibrary = std::map<std::string, std::vector<std::string>>;

    static constexpr std::string_view wordsKey = "Words";
    // The length key of a word, indexed by its length in letters.
    static constexpr std::array<std::string_view, 8> wordKeys{"", "", "Words2", "Words3", "Words4", "Words5", "Words6", "Words7"};

    // Start loading when the object starts.
    bool loadDbAtStart = true;

    WordsDBManager();
    ~WordsDBManager() override;

    // Whether the main list holds the word, upper-cased in the content language. The language
    // follows StatePersister::OnLanguageChanged; while a reload runs the lists still held answer.
    bool IsWordInMainDB(std::string_view wordToCheck);
    // Whether the bonus list holds the upper-cased word; false while no bonus list was ever read.
    bool IsWordInBonusDB(std::string_view wordToCheck) const;

    // The main-list entry numbers of the partner words of `neededSize` letters for the main word
    // `wordToSuit` (exactly as in the main list): a copy the caller may consume. Nothing when the
    // index does not hold the word; empty when it holds no partners of that size. Entry numbers
    // outside the main list are left out.
    std::optional<std::vector<int>> GetSuitableWords(std::string_view wordToSuit, int neededSize);

    // The lists as held (read-only: callers copy what they filter).
    const SortedLibrary& GetSortedLibrary() const { return _sortedDic; }
    const std::vector<std::string>& GetUnsortedLibrary() const { return _unsortedStrings; }
    const std::vector<std::int32_t>& GetUnsortedQuotes() const { return _unsortedQuotes; }
    const nlohmann::json& GetWordConnectionsDB() const { return _wordConnectionsDB; }
    // True once a bonus asset was read.
    bool HasBonusList() const { return _bonusStrings.has_value(); }
    // The language whose lists are held or being loaded.
    Languages CurrentLanguage() const { return _currentLang; }
    // True while a loading routine runs.
    bool IsLoading() const;
    // The language whose lists a finished load put in place (nothing before the first): a load
    // that failed leaves the lists, and this, as they were.
    std::optional<Languages> HeldLanguage() const { return heldLang_; }

    // Loads `lang` unless its lists are held already (or being loaded). A load of another language
    // still running is stopped first, so one load runs at a time.
    void ChangeLanguage(Languages lang);

    // The loading routine, one asset per frame: progress 0.1, 0.2 (words), 0.4 (quotes), 0.6 (bonus),
    // 0.8 (lists replaced), 0.9 and the loaded flag (index). A missing or unreadable needed asset logs
    // an error line naming it and ends the run without raising the flag.
    loom::Routine LoadDBsUnorderedNew();

    // The resource paths of a language's assets.
    static std::string WordsPath(Languages language);
    static std::string QuotePath(Languages language);
    static std::string BonusPath(Languages language);
    static std::string IndexPath(Languages language);
    static std::string IndexChecksumPath(Languages language);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Follows StatePersister::OnLanguageChanged: loads the state object's currentLanguage.
    void FollowLanguage();
    // Starts a run for `lang` unless one for it is running; a run for another language is stopped.
    void LoadLanguage(Languages lang);
    void SetProgress(float value);
    const std::vector<std::vector<int>>* FindConnections(const std::string& word);

    SortedLibrary _sortedDic;
    std::vector<std::string> _unsortedStrings;
    std::optional<std::vector<std::string>> _bonusStrings;
    std::vector<std::int32_t> _unsortedQuotes;
    Languages _currentLang = Languages::en;
    loom::Handle<StatePersister> _sp;
    nlohmann::json _wordConnectionsDB = nlohmann::json::array();
    // Per main word, its partner lists (validated entry numbers), filled on first request.
    std::unordered_map<std::string, std::vector<std::vector<int>>> _wordConnectionsCache;

    // One lookup table over the entries of both lists, marked by list (main entries only of 2 to 7
    // letters); rebuilt whenever a list is replaced.
    static constexpr std::uint32_t kMainMark = 1;
    static constexpr std::uint32_t kBonusMark = 2;
    void RebuildLookup();
    static WordTable BuildLookup(const std::vector<std::string>& main, const std::vector<std::string>* bonus);
    WordTable lookup_;
    // The word last checked against the main list (as given, at most this many bytes), the
    // language it was upper-cased in and its marks: the bonus check the play screen makes right
    // after, on the same word, reads them instead of mapping and looking it up again.
    static constexpr std::size_t kRememberedBytes = 28;
    std::array<char, kRememberedBytes> lastWord_{};
    std::size_t lastWordSize_ = 0;
    bool lastValid_ = false;
    Languages lastLang_ = Languages::en;
    std::uint32_t lastMarks_ = 0;
    std::optional<Languages> heldLang_;  // language of the lists held, once a run replaced them
    loom::RoutineRef loading_;
    Languages loadingLang_ = Languages::en;
};
