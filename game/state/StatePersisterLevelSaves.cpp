// Level saves and the used-words history of StatePersister.

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/os/Log.h"
#include "game/content/WordText.h"
#include "game/state/GameSession.h"
#include "game/state/StatePersister.h"
#include "engine/os/JsonLimits.h"

namespace {

// Keeps level progress as short texts in a key-value store and turns them back into words, letters
// and numbers. Each save builds a key that starts with the language name, joins its values with
// single spaces and hands the text to SetText; the matching load builds the same key and splits
// the text again. The short overloads fill in the current language and take daily or crossword
// mode from the session. The used-words history is JSON instead, one inner array per level, and is
// mirrored in two caches that are rebuilt after each append. Changes are flagged through _dirty,
// which the crossword position deliberately leaves as it was.
constexpr const char* kCrosswordSublevelKey = "LVLCrosswordSublevel";
constexpr const char* kDailyWordsKey = "LVLWordsDAILY";
constexpr const char* kDailyBonesKey = "LVLBonesDAILY";
constexpr const char* kSolvedWordsKey = "LVLSolvedWords";
constexpr const char* kSolvedWordsDailyKey = "LVLSolvedWordsDAILY";
constexpr const char* kExtraWordsKey = "LVLExtraWords";
constexpr const char* kExtraWordsDailyKey = "LVLExtraWordsDAILY";
constexpr const char* kHintsCrosswordKey = "Hints";
constexpr const char* kHintsDailyKey = "Hints_";
constexpr const char* kBonusCoinsDailyKey = "BonusCoins_";
constexpr const char* kBonusCoinsCrosswordKey = "BonusCoinsCrossword_";
constexpr const char* kUsedWordsKey = "TvUsedWords";
constexpr const char* kUsedCharsKey = "TvUsedChars";

// Daily words carry their hint and bonus-coin lists under indexes 0 to 9.
constexpr int kDailyWordSlots = 10;

using Languages = TvConstants::Languages;

// The language name is put in front without a separator, so progress in one language never
// overwrites another's. Saving, loading and deleting must build keys the same way, or stored
// progress is no longer found.
std::string Key(Languages language, std::string_view key) {
    std::string full = TvConstants::LanguageName(language);
    full.append(key);
    return full;
}

// The key of daily word i's list: language + name + "_" + i.
std::string WordKey(Languages language, std::string_view name, int wordIndex) {
    std::string full = Key(language, name);
    // Names that already end in an underscore get a second one: "Hints_" with word 3 ends in
    // "Hints__3". Dropping one of them would orphan lists that are already stored.
    full.push_back('_');
    full.append(std::to_string(wordIndex));
    return full;
}

// SplitWords reverses this only if no word contains a space: a word "a b" would come back as two.
// An empty list gives an empty text, which splits back to an empty list.
std::string JoinWords(const std::vector<std::string>& words) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) text.push_back(' ');
        text.append(words[i]);
    }
    return text;
}

// Splits at every single space. An empty text holds no words.
std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    if (text.empty()) return words;
    std::size_t start = 0;
    for (;;) {
        const std::size_t space = text.find(' ', start);
        // Two spaces in a row yield an empty piece between them, and a trailing space yields an
        // empty last piece; nothing is merged or trimmed. With no further space, substr takes the
        // rest of the text and the loop ends.
        words.emplace_back(text.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    return words;
}

// One code point can take several bytes in UTF-8, so a letter is stored as a string rather than as
// a single char.
std::string CharText(char32_t c) {
    std::string text;
    WordText::AppendUtf8(text, c);
    return text;
}

// Parses a stored history: an array of arrays of strings. Anything else reads as no history.
nlohmann::json ParseHistory(const std::string& text, const std::string& key) {
    nlohmann::json parsed = loom::ParseOutsideJsonOrDiscarded(text);
    // Only the outer array is checked here. The readers skip inner entries of the wrong type
    // themselves, so one bad level does not cost the whole history.
    if (parsed.is_discarded() || !parsed.is_array()) {
        loom::Log::Warning("[SP] unreadable used-words history under " + key + ", starting a new one");
        return nlohmann::json::array();
    }
    return parsed;
}

}  // namespace

// ---- Integer lists ----------------------------------------------------------------------------

std::string StatePersister::IntListToString(const std::vector<int>& list) {
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text.push_back(' ');
        text.append(std::to_string(list[i]));
    }
    return text;
}

// Keeps the readable numbers in their order and drops the rest with a warning, so the result can
// be shorter than the stored list. "3 x 7" gives 3 and 7.
std::vector<int> StatePersister::stringToIntList(std::string_view text) {
    std::vector<int> list;
    for (const std::string& piece : SplitWords(text)) {
        int value = 0;
        const char* end = piece.data() + piece.size();
        const auto [ptr, ec] = std::from_chars(piece.data(), end, value);
        // The second test rejects a piece that merely starts with a number, such as "12a", where
        // parsing stops before the end. Empty pieces and numbers too large for an int fail through
        // ec.
        if (ec != std::errc() || ptr != end) {
            loom::Log::Warning("[SP] skipping unreadable list entry '" + piece + "'");
            continue;
        }
        list.push_back(value);
    }
    return list;
}

// Treats the stored list as a set that keeps insertion order: the text is parsed, the index
// appended if new, and the whole list written back. With "2 5" stored, adding 7 writes "2 5 7",
// while adding 5 leaves the text alone.
void StatePersister::AddToIntList(const std::string& key, int index) {
    std::vector<int> list;
    if (HasKey(key)) {
        list = stringToIntList(GetText(key));
        if (std::find(list.begin(), list.end(), index) != list.end()) {
            // The text stays as it is for an index already listed, yet the object is still marked
            // dirty so that a save follows.
            _dirty = true;
            return;
        }
    }
    list.push_back(index);
    SetText(key, IntListToString(list));
}

// Callers can tell two cases apart: nullopt means the key was never written or has been deleted,
// while an empty list means the key exists but holds no readable number.
std::optional<std::vector<int>> StatePersister::RestoreIntList(const std::string& key) const {
    if (!HasKey(key)) return std::nullopt;
    return stringToIntList(GetText(key));
}

// ---- Crossword position -----------------------------------------------------------------------

void StatePersister::SaveLevelDataCrosswords(int levelIndexInDB, int sublevel, Languages language) {
    // The position alone does not mark the store dirty; it reaches the disk with the next flush.
    const bool dirty = _dirty;
    SetText(Key(language, kCrosswordSublevelKey), std::to_string(levelIndexInDB) + " " + std::to_string(sublevel));
    _dirty = dirty;
}

// Reads the "level sublevel" pair written by SaveLevelDataCrosswords: "12 3" returns 12 and sets
// sublevel to 3. Without a usable pair, both the result and sublevel are -1.
int StatePersister::LoadLevelDataCrosswords(Languages language, int& sublevel) const {
    sublevel = -1;
    const std::string key = Key(language, kCrosswordSublevelKey);
    if (!HasKey(key)) return -1;
    const std::vector<int> numbers = stringToIntList(GetText(key));
    // Unreadable entries have already been dropped by stringToIntList, so "12 x" arrives here as
    // one number and is refused rather than read as half a position.
    if (numbers.size() != 2) {
        loom::Log::Warning("[SP] unreadable crossword position under " + key);
        return -1;
    }
    sublevel = numbers[1];
    return numbers[0];
}

// Looks only for the key, not at its text, so LoadLevelDataCrosswords can still return -1 after
// this has returned true.
bool StatePersister::IfCrosswordLevelSaved(Languages language) const {
    return HasKey(Key(language, kCrosswordSublevelKey));
}

// ---- Daily level ------------------------------------------------------------------------------

void StatePersister::SaveDailyLevelData(const std::vector<std::string>& words,
                                        const std::vector<char32_t>& bonesOnGamefield, Languages language) {
    // Each letter becomes its own UTF-8 string, so that JoinWords can separate letters with spaces
    // just as it does words.
    std::vector<std::string> letters;
    letters.reserve(bonesOnGamefield.size());
    for (char32_t c : bonesOnGamefield) letters.push_back(CharText(c));
    SetText(Key(language, kDailyWordsKey), JoinWords(words));
    SetText(Key(language, kDailyBonesKey), JoinWords(letters));
}

bool StatePersister::LoadDailyLevelData(Languages language, std::vector<std::string>& words,
                                        std::vector<char32_t>& bonesOnGamefield) const {
    words = SplitWords(GetText(Key(language, kDailyWordsKey)));
    bonesOnGamefield.clear();
    const std::string letters = GetText(Key(language, kDailyBonesKey));
    // Decoding first and then dropping the spaces brings the letters back in their saved order. A
    // space is purely a separator here, so it cannot itself be stored as a letter.
    for (char32_t c : WordText::Decode(letters))
        if (c != U' ') bonesOnGamefield.push_back(c);
    return true;
}

// The words key stands for the whole daily save, because SaveDailyLevelData writes words and
// letters together.
bool StatePersister::IfDailyLevelSaved(Languages language) const { return HasKey(Key(language, kDailyWordsKey)); }

// ---- Solved and extra words -------------------------------------------------------------------

void StatePersister::SaveSolvedWords(const std::vector<std::string>& words) {
    SaveSolvedWords(words, currentLanguage, Session().playingDailyLevel);
}

// Replaces the stored list rather than adding to it, so callers pass the full set of solved words
// each time. Daily and crossword lists have separate keys and can exist side by side.
void StatePersister::SaveSolvedWords(const std::vector<std::string>& words, Languages language, bool daily) {
    SetText(Key(language, daily ? kSolvedWordsDailyKey : kSolvedWordsKey), JoinWords(words));
}

void StatePersister::SaveExtraWords(const std::vector<std::string>& words) {
    SaveExtraWords(0, words, currentLanguage, Session().playingDailyLevel);
}

// The level index plays no part in the key: there is one extra-words list per language and mode,
// and each save overwrites the previous one.
void StatePersister::SaveExtraWords(int /*levelIndex*/, const std::vector<std::string>& words, Languages language,
                                    bool daily) {
    SetText(Key(language, daily ? kExtraWordsDailyKey : kExtraWordsKey), JoinWords(words));
}

std::vector<std::string> StatePersister::LoadSolvedWords() const {
    return LoadSolvedWords(0, currentLanguage, Session().playingDailyLevel);
}

std::vector<std::string> StatePersister::LoadSolvedWords(int /*levelIndex*/, Languages language, bool daily) const {
    const std::string key = Key(language, daily ? kSolvedWordsDailyKey : kSolvedWordsKey);
    if (!HasKey(key)) return {};
    return SplitWords(GetText(key));
}

std::vector<std::string> StatePersister::LoadExtraWords() const {
    return LoadExtraWords(0, currentLanguage, Session().playingDailyLevel);
}

std::vector<std::string> StatePersister::LoadExtraWords(int /*levelIndex*/, Languages language, bool daily) const {
    const std::string key = Key(language, daily ? kExtraWordsDailyKey : kExtraWordsKey);
    if (!HasKey(key)) return {};
    return SplitWords(GetText(key));
}

// ---- Hints and bonus coins --------------------------------------------------------------------

void StatePersister::SaveHintCrossword(int frameIndex) {
    AddToIntList(Key(currentLanguage, kHintsCrosswordKey), frameIndex);
}

// Each daily word has its own list of character positions, keyed by wordIndex. Indexes must stay
// below kDailyWordSlots, because RemoveLevelData clears only those slots.
void StatePersister::SaveHintsDailyLevel(int wordIndex, int charIndex) {
    AddToIntList(WordKey(currentLanguage, kHintsDailyKey, wordIndex), charIndex);
}

void StatePersister::SaveBonusCoinsDailyLevel(int wordIndex, int charIndex) {
    AddToIntList(WordKey(currentLanguage, kBonusCoinsDailyKey, wordIndex), charIndex);
}

std::optional<std::vector<int>> StatePersister::RestoreHintsCrossword() const {
    return RestoreIntList(Key(currentLanguage, kHintsCrosswordKey));
}

std::optional<std::vector<int>> StatePersister::RestoreHintsDailyLevel(int wordIndex) const {
    return RestoreIntList(WordKey(currentLanguage, kHintsDailyKey, wordIndex));
}

std::optional<std::vector<int>> StatePersister::RestoreBonusCoinsDailyLevel(int wordIndex,
                                                                           bool skipAlreadyHinted) const {
    std::optional<std::vector<int>> coins = RestoreIntList(WordKey(currentLanguage, kBonusCoinsDailyKey, wordIndex));
    // Without a coin list there is nothing to filter, so nullopt is passed on unchanged.
    if (!coins || !skipAlreadyHinted) return coins;
    if (const auto hinted = RestoreHintsDailyLevel(wordIndex)) {
        for (int index : *hinted) {
            const auto it = std::find(coins->begin(), coins->end(), index);
            // Removing one match is enough, since AddToIntList never stores an index twice. Coins
            // 1, 4, 6 with hints 4, 2 leave 1, 6. Only the returned copy changes, and it may end
            // up empty without becoming nullopt.
            if (it != coins->end()) coins->erase(it);
        }
    }
    return coins;
}

// ---- Deleting ---------------------------------------------------------------------------------

void StatePersister::RemoveLevelData(Languages language, bool daily) {
    // A daily reset leaves the crossword position, its solved and extra words and its hints in
    // place, so the player can return to that level.
    if (!daily) DeleteKey(Key(language, kCrosswordSublevelKey));
    DeleteKey(Key(language, kDailyWordsKey));
    DeleteKey(Key(language, kDailyBonesKey));
    DeleteKey(Key(language, daily ? kSolvedWordsDailyKey : kSolvedWordsKey));
    DeleteKey(Key(language, daily ? kExtraWordsDailyKey : kExtraWordsKey));
    DeleteKey(Key(language, kBonusCoinsCrosswordKey));
    if (daily) {
        for (int i = 0; i < kDailyWordSlots; ++i) {
            DeleteKey(WordKey(language, kHintsDailyKey, i));
            DeleteKey(WordKey(language, kBonusCoinsDailyKey, i));
        }
    } else {
        DeleteKey(Key(language, kHintsCrosswordKey));
    }
}

void StatePersister::RemoveLevelData() { RemoveLevelData(currentLanguage, Session().playingDailyLevel); }

// Clears the daily puzzle whatever mode the session is in, unlike the overload without arguments.
void StatePersister::RemoveDailyPuzzleLevelData() { RemoveLevelData(currentLanguage, true); }

// ---- Used-words history -----------------------------------------------------------------------

void StatePersister::AddUsedWordsAndCharsForLevel(const std::vector<std::string>& words,
                                                  const std::vector<char32_t>& chars) {
    const auto append = [this](const std::string& key, nlohmann::json level) {
        nlohmann::json history = HasKey(key) ? ParseHistory(GetText(key), key) : nlohmann::json::array();
        // The oldest level sits at the front and makes room for the new one, so a history within
        // the limit stays within it.
        if (history.size() >= static_cast<std::size_t>(TvConstants::kMaxNumberOfLevelsWithUsedWordsSave))
            history.erase(history.begin());
        // The level goes in as one nested array, which keeps one entry per level even when that
        // level is empty.
        history.push_back(std::move(level));
        SetText(key, history.dump());
    };

    nlohmann::json wordLevel = nlohmann::json::array();
    for (const std::string& word : words) wordLevel.push_back(word);
    nlohmann::json charLevel = nlohmann::json::array();
    for (char32_t c : chars) charLevel.push_back(CharText(c));

    append(LanguageKey(kUsedWordsKey), std::move(wordLevel));
    append(LanguageKey(kUsedCharsKey), std::move(charLevel));
    // Must follow both appends, because the caches are reread from the stored texts.
    UpdateUsedWordsAndCharsCache();
    _dirty = true;
}

// Flattens the levels into one list, oldest first. A word used in several levels appears once for
// each use.
std::vector<std::string> StatePersister::GetUsedWords() const {
    std::vector<std::string> words;
    const std::string key = LanguageKey(kUsedWordsKey);
    if (!HasKey(key)) return words;
    for (const auto& level : ParseHistory(GetText(key), key)) {
        if (!level.is_array()) continue;
        for (const auto& word : level)
            if (word.is_string()) words.push_back(word.get<std::string>());
    }
    return words;
}

std::vector<std::vector<char32_t>> StatePersister::GetUsedCharsByLevel() const {
    std::vector<std::vector<char32_t>> levels;
    const std::string key = LanguageKey(kUsedCharsKey);
    if (!HasKey(key)) return levels;
    for (const auto& level : ParseHistory(GetText(key), key)) {
        if (!level.is_array()) continue;
        // The level is added before its letters are read, so a level with no usable letters still
        // takes its place as an empty entry.
        std::vector<char32_t>& chars = levels.emplace_back();
        for (const auto& letter : level) {
            if (!letter.is_string()) continue;
            const std::string& text = letter.get_ref<const std::string&>();
            // An empty string has no first code point for front() to return. From a longer string
            // only the first code point is kept.
            if (text.empty()) continue;
            chars.push_back(WordText::Decode(text).front());
        }
    }
    return levels;
}

std::vector<char32_t> StatePersister::GetUsedChars() const {
    std::vector<char32_t> chars;
    for (const auto& level : GetUsedCharsByLevel()) chars.insert(chars.end(), level.begin(), level.end());
    return chars;
}

// Both caches are replaced whole, so this has to run whenever the history or the current language
// changes.
void StatePersister::UpdateUsedWordsAndCharsCache() {
    UsedWordsCache = GetUsedWords();
    UsedCharsCache = GetUsedChars();
}
