/*
 * Loads the word lists of one language and answers whether a word is in the main or bonus list and
 * which words suit it. Two threads read and prepare the assets while a routine on the main thread
 * passes frames, then takes over the results: first the lists with their lookup table, a frame
 * later the index of partners. A load that finds no usable main or quote list leaves the held
 * lists as they were. Queries upper-case the word in _currentLang and ask lookup_; partner numbers
 * are positions in _unsortedStrings, so index and main list must belong together.
 */
#include "game/content/WordsDBManager.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>
#include <cstring>
#include <future>

#include <fmt/format.h>

#include "engine/os/Crypto.h"
#include "engine/os/Log.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/SceneObject.h"
#include "game/content/WordText.h"
#include "game/state/GameSession.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "engine/os/JsonLimits.h"

WordsDBManager::WordsDBManager() = default;
WordsDBManager::~WordsDBManager() = default;

std::string WordsDBManager::WordsPath(Languages language) {
    return "WordsDB/AllInOne/" + TvConstants::LanguageName(language) + "Words";
}

std::string WordsDBManager::QuotePath(Languages language) {
    return "WordsDB/AllInOne/" + TvConstants::LanguageName(language) + "Quote";
}

std::string WordsDBManager::BonusPath(Languages language) {
    return "WordsDB/AllInOne/" + TvConstants::LanguageName(language) + "Bonus";
}

std::string WordsDBManager::IndexPath(Languages language) {
    return "WordsDB/AllInOneSortedWords/" + TvConstants::LanguageName(language) + "STRSuitableWordsCache";
}

// Built from the index path, so the checksum lies beside the index it describes and moves with it.
std::string WordsDBManager::IndexChecksumPath(Languages language) {
    return IndexPath(language) + "Words";
}

void WordsDBManager::Awake() {
    loom::DontDestroyOnLoad(this);
    if (Toolbox* toolbox = Toolbox::Instance()) toolbox->wordsDBManager = this;
    _sortedDic.clear();
    StatePersister::OnLanguageChanged += {this, &WordsDBManager::FollowLanguage};
}

// Takes back the subscription made in Awake; object and method must be the same pair.
void WordsDBManager::OnDestroy() { StatePersister::OnLanguageChanged -= {this, &WordsDBManager::FollowLanguage}; }

void WordsDBManager::FollowLanguage() {
    // Awake subscribes before Start has set _sp, so a change of language in between has to look it
    // up here.
    if (!_sp)
        if (Toolbox* toolbox = Toolbox::Instance()) _sp = toolbox->statePersister;
    if (StatePersister* sp = _sp.Get()) ChangeLanguage(sp->currentLanguage);
}

void WordsDBManager::Start() {
    if (Toolbox* toolbox = Toolbox::Instance()) _sp = toolbox->statePersister;
    if (_sp) _currentLang = _sp->currentLanguage;
    _wordConnectionsCache.clear();
    if (loadDbAtStart) LoadLanguage(_currentLang);
}

bool WordsDBManager::IsLoading() const { return IsRoutineRunning(loading_); }

void WordsDBManager::ChangeLanguage(Languages lang) {
    if (IsLoading()) {
        // The language being loaded already is left to finish; another one goes on to
        // LoadLanguage, which stops the running load.
        if (loadingLang_ == lang) return;
    } else if (lang == _currentLang && !_sortedDic.empty() && heldLang_ == lang) {
        return;
    }
    LoadLanguage(lang);
}

// Unlike ChangeLanguage this reads the lists again even when the language is already held; only a
// running load of the same language is left alone.
void WordsDBManager::LoadLanguage(Languages lang) {
    if (IsLoading()) {
        if (loadingLang_ == lang) return;
        StopRoutine(loading_);
    }
    // Set before the routine starts, because the routine takes its language from _currentLang.
    _currentLang = lang;
    loadingLang_ = lang;
    loading_ = StartRoutine(LoadDBsUnorderedNew());
}

void WordsDBManager::SetProgress(float value) {
    if (_sp) _sp->Session().startWordsLoadProgress = value;
}

namespace {

// What a load reads and works out off the main thread: the texts split into entries, the main
// list's checksum and the lookup table over both lists; the parsed index and its checksum.
struct ReadLists {
    // Empty when the asset is missing, which differs from an asset without text: that one gives a
    // single empty entry.
    std::optional<std::vector<std::string>> words;
    std::string wordsDigest;
    std::optional<std::vector<std::string>> quotes;
    std::optional<std::vector<std::string>> bonus;
    WordTable lookup;
};
struct ReadIndex {
    std::optional<nlohmann::json> index;
    std::optional<std::string> checksum;
};

}  // namespace

loom::Routine WordsDBManager::LoadDBsUnorderedNew() {
    // A copy for the whole load, so paths, messages and threads keep to one language even if
    // _currentLang changes during a wait.
    const Languages lang = _currentLang;
    const std::string langName = TvConstants::LanguageName(lang);
    if (!_sp) {
        if (Toolbox* toolbox = Toolbox::Instance()) _sp = toolbox->statePersister;
    }

    // The assets are read and split on a thread of their own while the frames below go by.
    std::future<ReadLists> reading = std::async(std::launch::async, [lang] {
        ReadLists read;
        if (std::optional<std::string> text = loom::Resources::LoadText(WordsPath(lang))) {
            // The checksum is taken over the text as read, before splitting, since line ends count
            // in it.
            read.wordsDigest = loom::Crypto::Hex(loom::Crypto::Sha256(*text));
            read.words = WordText::SplitLines(*text);
        }
        if (std::optional<std::string> text = loom::Resources::LoadText(QuotePath(lang))) read.quotes = WordText::SplitLines(*text);
        // Without words or quotes the load is given up below, so the bonus list and the table are
        // not worth building.
        if (!read.words || !read.quotes) return read;
        if (std::optional<std::string> text = loom::Resources::LoadText(BonusPath(lang))) read.bonus = WordText::SplitLines(*text);
        read.lookup = BuildLookup(*read.words, read.bonus ? &*read.bonus : nullptr);
        return read;
    });
    // The index, the largest of them, on a thread of its own beside the lists.
    std::future<ReadIndex> readingIndex = std::async(std::launch::async, [lang] {
        ReadIndex read;
        if (std::optional<std::string> text = loom::Resources::LoadText(IndexPath(lang))) {
            read.index = loom::ParseOutsideJsonOrDiscarded(*text);
            read.checksum = loom::Resources::LoadText(IndexChecksumPath(lang));
        }
        return read;
    });

    // The steps up to 0.6 are fixed and follow the frames, not the amount read.
    SetProgress(0.1f);
    co_await loom::NextFrame{};

    const std::string wordsPath = WordsPath(lang);
    SetProgress(0.2f);
    co_await loom::NextFrame{};

    const std::string quotePath = QuotePath(lang);
    SetProgress(0.4f);
    co_await loom::NextFrame{};

    SetProgress(0.6f);
    co_await loom::NextFrame{};

    // Waits here if the lists are not ready after these frames.
    ReadLists read = reading.get();
    // Nothing held has been replaced yet, so returning here keeps the earlier lists and leaves
    // heldLang_ at their language.
    if (!read.words || !read.quotes) {
        loom::Log::Debug("WordsDBManager: Can't find words DB! : " + langName);
        loom::Log::Error(fmt::format("WordsDBManager: missing word asset {}; the {} word lists are not loaded",
                                     !read.words ? wordsPath : quotePath, langName));
        co_return;
    }

    std::vector<std::string> entries = std::move(*read.words);
    const std::string wordsDigest = std::move(read.wordsDigest);
    // Catches an asset that exists but is of no use, such as an empty text, before the held lists
    // are cleared.
    if (std::none_of(entries.begin(), entries.end(), [](const std::string& entry) {
            const std::size_t length = WordText::Length(entry);
            return length >= 2 && length < wordKeys.size();
        })) {
        loom::Log::Error(fmt::format("WordsDBManager: {} holds no word of 2 to {} letters; the {} word lists are not "
                                     "loaded",
                                     wordsPath, wordKeys.size() - 1, langName));
        co_return;
    }

    // From here to the next co_await the held data is exchanged in one go. A routine gives way
    // only at its waits, so neither a query on the main thread nor a stopped load meets half of
    // it. The index stays an empty array until its own part is through, and FindConnections then
    // finds nothing.
    _sortedDic.clear();
    _wordConnectionsCache.clear();
    _wordConnectionsDB = nlohmann::json::array();

    _unsortedStrings = std::move(entries);

    const std::vector<std::string> quoteEntries = std::move(*read.quotes);
    // One value per line, so line n of the quotes stays at position n. Empty or unreadable entries
    // keep their 0 instead of moving the later ones up.
    _unsortedQuotes.assign(quoteEntries.size(), 0);
    std::size_t badQuotes = 0;
    for (std::size_t i = 0; i < quoteEntries.size(); ++i) {
        const std::string& entry = quoteEntries[i];
        if (entry.empty()) continue;
        std::int32_t value = 0;
        const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
        // The number must fill the entry: "12" is read, while "12a", " 12" and a value beyond 32
        // bits count as bad and stay 0.
        if (error != std::errc() || end != entry.data() + entry.size()) {
            ++badQuotes;
            continue;
        }
        _unsortedQuotes[i] = value;
    }
    if (badQuotes > 0) {
        loom::Log::Warning(fmt::format("WordsDBManager: {} entries of {} are not decimal integers; read as 0",
                                       badQuotes, quotePath));
    }

    // Moving from an optional leaves it engaged, so read.bonus still tells further down whether
    // this language brought a bonus list.
    if (read.bonus) _bonusStrings = std::move(read.bonus);

    std::size_t tooLong = 0, repeated = 0;
    // The views point into _unsortedStrings, which must not change while this set is in use.
    std::unordered_set<std::string_view> listed;
    listed.reserve(_unsortedStrings.size());
    for (const std::string& entry : _unsortedStrings) {
        const std::size_t length = WordText::Length(entry);
        // Too long for a length list, yet the entry keeps its place in _unsortedStrings, so the
        // index numbers still fit.
        if (length >= wordKeys.size()) {
            ++tooLong;
            continue;
        }
        // A word listed twice keeps both lines in the numbered list (the index counts every line)
        // but enters its length list once.
        if (length >= 2 && !listed.insert(entry).second) {
            ++repeated;
            continue;
        }
        _sortedDic[std::string(wordKeys[length])].push_back(entry);
    }
    if (repeated > 0) {
        loom::Log::Warning(fmt::format("WordsDBManager: {} entries of {} repeat an earlier word; each word is drawn "
                                       "once",
                                       repeated, wordsPath));
    }
    // A bonus list read before stays when this language has none: the table covers what is held.
    if (read.bonus || !_bonusStrings) {
        // This table was built from the new main list and the new bonus list, if any, which is all
        // that is held in this branch. The remembered marks came from the old table and must go
        // with it.
        lookup_ = std::move(read.lookup);
        lastValid_ = false;
    } else {
        // The table from the thread knows nothing of the bonus list kept from before, so it is
        // built anew from both.
        RebuildLookup();
    }
    if (tooLong > 0) {
        loom::Log::Warning(fmt::format("WordsDBManager: {} entries of {} are longer than {} letters; left out of the "
                                       "length lists",
                                       tooLong, wordsPath, wordKeys.size() - 1));
    }
    // Set before the index is looked at: a language without a usable index still counts as held,
    // and ChangeLanguage does not load it again.
    heldLang_ = lang;

    const std::string indexPath = IndexPath(lang);
    SetProgress(0.8f);
    co_await loom::NextFrame{};

    ReadIndex indexRead = readingIndex.get();
    if (!indexRead.index) {
        loom::Log::Debug("WordsDBManager: Can't find words connections DB! : " + langName);
        loom::Log::Error(fmt::format("WordsDBManager: missing word asset {}; the {} word lists stay without their "
                                     "suitable-words index",
                                     indexPath, langName));
        co_return;
    }
    nlohmann::json index = std::move(*indexRead.index);
    // Also catches a discarded parse result, which is not an array either.
    if (!index.is_array()) {
        loom::Log::Error(fmt::format("WordsDBManager: {} is not a JSON array; the {} word lists stay without their "
                                     "suitable-words index",
                                     indexPath, langName));
        co_return;
    }
    // The index numbers the lines of one word list: shipped beside it, the checksum of that list.
    // An index made for another list would give the daily generator wrong partners, so it is not used.
    if (const std::optional<std::string>& made = indexRead.checksum) {
        // Only the first line counts, so a final line end does no harm; without one, substr takes
        // the whole text. The comparison is exact, letter case included. When there is no checksum
        // asset, the index is taken without this test.
        const std::string expected = made->substr(0, made->find_first_of("\r\n"));
        if (expected != wordsDigest) {
            loom::Log::Error(fmt::format("WordsDBManager: {} was made for another word list than {} (checksum "
                                         "mismatch); the daily levels of {} are made without it",
                                         indexPath, wordsPath, langName));
            // Only the partners are given up: the load goes on and is reported as done, and
            // GetSuitableWords then returns nothing for words not yet cached.
            index = nlohmann::json::array();
        }
    }
    _wordConnectionsDB = std::move(index);
    SetProgress(0.9f);
    // Set last, when lists, table and index are all in place.
    if (_sp) _sp->Session().startWordsLoaded = true;
}

// Entries go in as written, while queries are upper-cased first, so the lists must hold upper-case
// words to be found. A word in both lists gets both marks, because Add merges them.
WordTable WordsDBManager::BuildLookup(const std::vector<std::string>& main, const std::vector<std::string>* bonus) {
    WordTable table;
    // Room for both lists together, so the table does not grow while it is filled: 20000 and 5000
    // entries give 37502 slots.
    table.Reset(main.size() + (bonus ? bonus->size() : 0));
    for (const std::string& entry : main) {
        const std::size_t length = WordText::Length(entry);
        if (length >= 2 && length < wordKeys.size()) table.Add(entry, kMainMark);
    }
    if (bonus) {
        for (const std::string& entry : *bonus) table.Add(entry, kBonusMark);
    }
    return table;
}

// Reads the held lists, so they must be in place before the call.
void WordsDBManager::RebuildLookup() {
    lastValid_ = false;
    lookup_ = BuildLookup(_unsortedStrings, _bonusStrings ? &*_bonusStrings : nullptr);
}

namespace {

// A main word has at most 7 letters of at most 4 bytes; upper-casing at most doubles that.
constexpr std::size_t kMainWordBytes = 4 * (WordsDBManager::wordKeys.size() - 1);
// Bonus words longer than this are upper-cased on the heap.
constexpr std::size_t kBonusWordBytes = 128;

}  // namespace

bool WordsDBManager::IsWordInMainDB(std::string_view wordToCheck) {
    // Only the lists of 2 to 7 letters sit under "Words" + length; they hold exactly the entries
    // of that length, which is what the table marks as main. Code points keep their count when
    // upper-cased, and longer texts cannot have 7 or fewer.
    if (wordToCheck.size() < 2 || wordToCheck.size() > kMainWordBytes) return false;
    static_assert(kMainWordBytes <= kRememberedBytes);
    // 56 bytes hold the worst case, 28 Turkish i of one byte that become İ of two.
    std::array<char, 2 * kMainWordBytes> buffer;
    const auto upper = WordText::ToUpperInto(wordToCheck, _currentLang, buffer);
    if (!upper) return false;
    const std::uint32_t marks = lookup_.Marks(upper->text);
    // The word is remembered as it was passed in, not upper-cased, so that IsWordInBonusDB can
    // compare it without mapping. This comes before the letter count is tested, because a word of
    // eight letters may still be a bonus word.
    std::memcpy(lastWord_.data(), wordToCheck.data(), wordToCheck.size());
    lastWordSize_ = wordToCheck.size();
    lastLang_ = _currentLang;
    lastMarks_ = marks;
    lastValid_ = true;
    if (upper->letters < 2 || upper->letters >= wordKeys.size()) return false;
    return (marks & kMainMark) != 0;
}

// Asked right after IsWordInMainDB for the same word, it takes the marks from that lookup. The
// language is compared too, since the same bytes can have another upper case in Turkish. The
// memory is only read here, so other words are looked up each time.
bool WordsDBManager::IsWordInBonusDB(std::string_view wordToCheck) const {
    if (!_bonusStrings) return false;
    if (lastValid_ && lastLang_ == _currentLang && wordToCheck.size() == lastWordSize_ &&
        std::memcmp(lastWord_.data(), wordToCheck.data(), lastWordSize_) == 0) {
        return (lastMarks_ & kBonusMark) != 0;
    }
    std::array<char, kBonusWordBytes> buffer;
    if (const auto upper = WordText::ToUpperInto(wordToCheck, _currentLang, buffer)) {
        return (lookup_.Marks(upper->text) & kBonusMark) != 0;
    }
    // The upper-case form did not fit into 128 bytes, so a string of the needed size is made.
    return (lookup_.Marks(WordText::ToUpper(wordToCheck, _currentLang)) & kBonusMark) != 0;
}

// Searches the index for the word as given, without changing its case, and caches what it finds. A
// miss is not cached, so an unknown word walks through the entries of its length each time. The
// pointer leads into the cache and is good at most until the next load clears it.
const std::vector<std::vector<int>>* WordsDBManager::FindConnections(const std::string& word) {
    if (auto it = _wordConnectionsCache.find(word); it != _wordConnectionsCache.end()) return &it->second;

    const std::size_t length = WordText::Length(word);
    // The index is an array by word length: a word of five letters is looked for in element 5. An
    // empty index ends here for any word.
    if (length >= _wordConnectionsDB.size()) return nullptr;
    const nlohmann::json& entries = _wordConnectionsDB[length];
    if (!entries.is_array()) return nullptr;
    for (const nlohmann::json& entry : entries) {
        if (!entry.is_object()) continue;
        auto wordIt = entry.find("word");
        if (wordIt == entry.end() || !wordIt->is_string() || wordIt->get_ref<const std::string&>() != word) continue;

        std::vector<std::vector<int>> lists;
        std::size_t dropped = 0;
        auto swIt = entry.find("sw");
        if (swIt != entry.end() && swIt->is_array()) {
            // Sized at once so that list n stays at position n; an element that is not an array
            // leaves its list empty.
            lists.resize(swIt->size());
            const auto limit = static_cast<std::int64_t>(_unsortedStrings.size());
            for (std::size_t n = 0; n < swIt->size(); ++n) {
                const nlohmann::json& partners = (*swIt)[n];
                if (!partners.is_array()) continue;
                lists[n].reserve(partners.size());
                for (const nlohmann::json& number : partners) {
                    // Partner numbers count the lines of the main list from 0. With 3 entries 0 to
                    // 2 are kept, while -1, 3 and anything that is not an integer are dropped, so
                    // callers can use the numbers as positions in that list.
                    if (number.is_number_integer() && number.get<std::int64_t>() >= 0 &&
                        number.get<std::int64_t>() < limit) {
                        lists[n].push_back(static_cast<int>(number.get<std::int64_t>()));
                    } else {
                        ++dropped;
                    }
                }
            }
        }
        if (dropped > 0) {
            loom::Log::Warning(fmt::format("WordsDBManager: {} partner numbers of {} in the suitable-words index are "
                                           "not entries of the main list; left out",
                                           dropped, word));
        }
        return &_wordConnectionsCache.emplace(word, std::move(lists)).first->second;
    }
    return nullptr;
}

// No value means that the index does not know the word; an empty vector means that it does, but
// has no list for this size. The result is a copy, so it outlives the cache.
std::optional<std::vector<int>> WordsDBManager::GetSuitableWords(std::string_view wordToSuit, int neededSize) {
    const std::vector<std::vector<int>>* lists = FindConnections(std::string(wordToSuit));
    if (!lists) return std::nullopt;
    // The negative test comes first because the cast would turn -1 into a huge position.
    if (neededSize < 0 || static_cast<std::size_t>(neededSize) >= lists->size()) return std::vector<int>{};
    return (*lists)[static_cast<std::size_t>(neededSize)];
}
