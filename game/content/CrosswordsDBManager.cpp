/*
 * Loads one language's crossword series beside the main thread, repairs it so that level numbers
 * hold, and hands out crosswords by level and sublevel. Start, ChangeLanguage and the language
 * event go through LoadLanguage, which stops a load of another language before it starts LoadDB. A
 * worker thread there reads, parses and runs CheckDatabase; the main thread then replaces _mainDB
 * only on success, so the getters see the old series or the whole new one. GetCrossword relies on
 * that check and reads words and cells without testing them again.
 */
#include "game/content/CrosswordsDBManager.h"

#include <array>
#include <future>
#include <optional>

#include <fmt/format.h>

#include "engine/os/Log.h"
#include "engine/os/Random.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/SceneObject.h"
#include "game/content/WordText.h"
#include "game/state/GameSession.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "engine/os/JsonLimits.h"

namespace {

// Refuses fractions, even 5.0, since only integer JSON numbers pass. An unsigned number too large
// for int64 turns negative in the conversion and fails the range test.
bool IsCell(const nlohmann::json& value) {
    if (!value.is_number_integer()) return false;
    const auto cell = value.get<std::int64_t>();
    return cell >= 0 && cell < CrosswordsDBManager::kCellsCount;
}

// Why a sublevel cannot be played, or nothing when it can.
std::optional<std::string> SublevelFault(const nlohmann::json& sublevel) {
    if (!sublevel.is_object()) return "not an object";
    auto words = sublevel.find("words");
    if (words == sublevel.end() || !words->is_array() || words->empty()) return "no words";
    auto positions = sublevel.find("positions");
    // Equal sizes here are what let the loop below index positions with a word's number.
    if (positions == sublevel.end() || !positions->is_array() || positions->size() != words->size()) {
        return "not one cell list per word";
    }
    if (words->size() > static_cast<std::size_t>(CrosswordsDBManager::kCellsCount)) return "more words than cells";
    // Holds the letter each grid cell has received so far, shared by all words of the sublevel, so
    // that crossings can be compared.
    std::array<char32_t, CrosswordsDBManager::kCellsCount> letterAt{};  // 0: no word crosses the cell yet
    for (std::size_t i = 0; i < words->size(); ++i) {
        const nlohmann::json& word = (*words)[i];
        if (!word.is_string() || word.get_ref<const std::string&>().empty()) return fmt::format("word {} is not a word", i + 1);
        // Lengths are counted on decoded characters, not on bytes, because each letter is paired
        // with one cell.
        const std::u32string letters = WordText::Decode(word.get_ref<const std::string&>());
        if (letters.size() < static_cast<std::size_t>(TvConstants::kMinWordSize) ||
            letters.size() > static_cast<std::size_t>(TvConstants::kMaxWordSize)) {
            return fmt::format("word {} has {} letters, not {} to {}", i + 1, letters.size(), TvConstants::kMinWordSize,
                               TvConstants::kMaxWordSize);
        }
        const nlohmann::json& cells = (*positions)[i];
        if (!cells.is_array() || cells.size() != letters.size()) {
            return fmt::format("word {} has not one cell per letter", i + 1);
        }
        for (std::size_t k = 0; k < cells.size(); ++k) {
            // Must come before the cell is used as an index into letterAt, which has exactly
            // kCellsCount entries.
            if (!IsCell(cells[k])) return fmt::format("word {} has a cell outside 0 to 99", i + 1);
            // With CAT on cells 0, 1, 2, a later word may use cell 1 only for an A; an O there is
            // a fault. The first word to reach a cell sets its letter.
            char32_t& shared = letterAt[cells[k].get<std::size_t>()];
            if (shared != 0 && shared != letters[k]) {
                return fmt::format("word {} disagrees on the letter of cell {} with a word it crosses", i + 1,
                                   cells[k].get<int>());
            }
            shared = letters[k];
        }
    }
    return std::nullopt;
}

}  // namespace

CrosswordsDBManager::CrosswordsDBManager() = default;
CrosswordsDBManager::~CrosswordsDBManager() = default;

void CrosswordsDBManager::Awake() {
    // The play scene reaches the database through Toolbox, so it outlives the boot scene.
    loom::DontDestroyOnLoad(this);
    if (Toolbox* toolbox = Toolbox::Instance()) toolbox->crosswordsDbManager = this;
    // Paired with the removal in OnDestroy; without that the event would still hold a handler of a
    // destroyed component.
    StatePersister::OnLanguageChanged += {this, &CrosswordsDBManager::FollowLanguage};
}

void CrosswordsDBManager::OnDestroy() {
    StatePersister::OnLanguageChanged -= {this, &CrosswordsDBManager::FollowLanguage};
}

// The event can arrive before Start has filled _sp, so the state object is looked up here too.
// Without one nothing is loaded.
void CrosswordsDBManager::FollowLanguage() {
    if (!_sp)
        if (Toolbox* toolbox = Toolbox::Instance()) _sp = toolbox->statePersister;
    if (StatePersister* sp = _sp.Get()) ChangeLanguage(sp->currentLanguage);
}

// Without a state object the default language, en, is loaded. If the language event has already
// begun the same load, LoadLanguage leaves it running.
void CrosswordsDBManager::Start() {
    if (Toolbox* toolbox = Toolbox::Instance()) _sp = toolbox->statePersister;
    if (_sp) _currentLang = _sp->currentLanguage;
    LoadLanguage(_currentLang);
}

bool CrosswordsDBManager::IsLoading() const { return IsRoutineRunning(loading_); }

void CrosswordsDBManager::ChangeLanguage(Languages lang) {
    if (IsLoading()) {
        // While a load runs, the language being loaded decides, not the one held: asking for the
        // held language again still replaces the running load.
        if (loadingLang_ == lang) return;
    } else if (lang == _currentLang && _mainDB.is_array() && !_mainDB.empty() && heldLang_ == lang) {
        return;
    }
    LoadLanguage(lang);
}

void CrosswordsDBManager::LoadLanguage(Languages lang) {
    if (IsLoading()) {
        if (loadingLang_ == lang) return;
        StopRoutine(loading_);
    }
    // Set before the routine starts, because LoadDB takes its language and path from _currentLang.
    _currentLang = lang;
    loadingLang_ = lang;
    loading_ = StartRoutine(LoadDB());
}

loom::Routine CrosswordsDBManager::LoadDB() {
    const std::string path = _dbFilenamePrefix + TvConstants::LanguageName(_currentLang);
    // Kept in a local across the wait, so that heldLang_ names the language this routine read.
    const Languages lang = _currentLang;
    if (!_sp) {
        if (Toolbox* toolbox = Toolbox::Instance()) _sp = toolbox->statePersister;
    }
    // Taken from the held database rather than from the session, whose count may still be
    // kLevelsWhileLoading from a load that was stopped. It is put back if this load fails.
    const int heldCount = heldLang_ ? GetCrosswordsQuantity() : 0;
    if (_sp) _sp->Session().numberOfCrosswordsLevels = kLevelsWhileLoading;

    // Read, parsed and checked on a thread of its own; the levels are replaced here, on the main
    // thread.
    struct Parsed {
        std::optional<std::string> failure;
        nlohmann::json database;
        int levels = 0;
    };
    // The thread gets its own copy of the path and touches no member of this component, so the
    // getters can go on reading _mainDB meanwhile. A future from std::async waits for its thread
    // when destroyed, so giving one up can block until the parse ends.
    std::future<Parsed> parsing = std::async(std::launch::async, [path] {
        Parsed parsed;
        std::optional<std::string> text = loom::Resources::LoadText(path);
        if (!text) {
            parsed.failure = "is missing";
            return parsed;
        }
        parsed.database = loom::ParseOutsideJsonOrDiscarded(*text);
        // Frees the raw text before the check, so that it is not held beside the parsed tree any
        // longer than needed.
        text.reset();
        if (!parsed.database.is_array()) {
            parsed.failure = parsed.database.is_discarded() ? "is not valid JSON" : "is not a JSON array";
            return parsed;
        }
        parsed.levels = CheckDatabase(parsed.database, path);
        if (parsed.levels < 1) parsed.failure = "holds no playable level";
        return parsed;
    });
    // One frame goes by beside it, then the load waits for it: it ends on the same frame at any load.
    co_await loom::NextFrame{};
    // Blocks the main thread if the worker is not done after that one frame.
    Parsed parsed = parsing.get();

    if (parsed.failure) {
        loom::Log::Error(fmt::format("[CDBM] Crosswords asset {} {}; not loaded", path, *parsed.failure));
        // Replaces the placeholder count with that of the crosswords still held, or 0 before the
        // first good load.
        if (_sp) _sp->Session().numberOfCrosswordsLevels = heldCount;
        co_return;
    }
    const int levels = parsed.levels;
    _mainDB = std::move(parsed.database);
    heldLang_ = lang;
    loom::Log::Debug("[CDBM] Crosswords loaded: " + std::to_string(levels));
    if (_sp) {
        _sp->Session().numberOfCrosswordsLevels = levels;
        // Raised after the database and the level count are in place, so whoever sees the flag
        // finds both.
        _sp->Session().startCrosswordsLoaded = true;
    }
}

// Works in two passes: the first filters sublevels and marks playable levels, the second fills the
// gaps with copies. It uses only its arguments and the log, which lets LoadDB call it on the
// worker thread. On a result of 0 the database may be partly moved from and must be discarded.
int CrosswordsDBManager::CheckDatabase(nlohmann::json& database, const std::string& source) {
    if (!database.is_array() || database.empty()) return 0;
    // Level numbers are positions in the series (saved games and kitchen components refer to them),
    // so a level that cannot be played keeps its number and plays a neighbour's crosswords.
    std::vector<bool> playable(database.size(), false);
    for (std::size_t n = 1; n < database.size(); ++n) {
        nlohmann::json& level = database[n];
        if (!level.is_array()) {
            loom::Log::Error(fmt::format("[CDBM] {}: level {} is not a list of sublevels", source, n));
            continue;
        }
        nlohmann::json kept = nlohmann::json::array();
        // Element 0 is carried over, or made up for an empty level, so that sublevels go on
        // counting from 1.
        kept.push_back(level.empty() ? nlohmann::json::object() : std::move(level[0]));
        for (std::size_t s = 1; s < level.size(); ++s) {
            if (auto fault = SublevelFault(level[s])) {
                loom::Log::Error(fmt::format("[CDBM] {}: level {} sublevel {}: {}; sublevel dropped", source, n, s, *fault));
                continue;
            }
            kept.push_back(std::move(level[s]));
        }
        // Size 1 means only the placeholder is left. The level has lost its contents by now, but
        // the second pass overwrites it.
        if (kept.size() < 2) {
            loom::Log::Error(fmt::format("[CDBM] {}: level {} has no playable sublevel", source, n));
            continue;
        }
        level = std::move(kept);
        playable[n] = true;
    }
    std::size_t anyPlayable = 0;
    for (std::size_t n = 1; n < database.size() && anyPlayable == 0; ++n) anyPlayable = playable[n] ? n : 0;
    if (anyPlayable == 0) return 0;
    std::size_t previous = 0;
    for (std::size_t n = 1; n < database.size(); ++n) {
        if (playable[n]) {
            previous = n;
            continue;
        }
        // If only levels 2 and 4 are playable, level 1 plays 2, level 3 plays 2 and level 5 plays
        // 4. A filled level never becomes the source of another, since previous moves only on
        // playable ones.
        const std::size_t stand = previous != 0 ? previous : anyPlayable;  // the one before, else the first
        loom::Log::Error(fmt::format("[CDBM] {}: level {} plays the crosswords of level {} in its place", source, n,
                                     stand));
        database[n] = database[stand];
    }
    // Counts filled levels as well, so the series keeps its full length.
    return static_cast<int>(database.size()) - 1;
}

int CrosswordsDBManager::PlayableIndex(int index) const {
    const int count = GetCrosswordsQuantity();
    if (count < 1 || (index >= 1 && index <= count)) return index;
    // In a series of 50, level 51 becomes 1, level 100 becomes 50 and level 120 becomes 20;
    // shifting by one before and after the remainder keeps multiples of 50 from giving 0. Numbers
    // below 1 give level 1.
    const int playable = index < 1 ? 1 : (index - 1) % count + 1;
    loom::Log::Warning(fmt::format("[CDBM] Crossword level {} is outside the series of {}; level {} is played",
                                   index, count, playable));
    return playable;
}

std::vector<std::string> CrosswordsDBManager::GetCrossword(int index, int sublevel,
                                                           std::vector<std::vector<int>>& wordPositions,
                                                           std::vector<int>& coinPositions,
                                                           std::optional<std::string>& keyword) {
    // The outputs are emptied first, so a bad index leaves no data of an earlier call in them.
    wordPositions.clear();
    coinPositions.clear();
    keyword.reset();
    std::vector<std::string> words;
    if (index < 1 || static_cast<std::size_t>(index) >= _mainDB.size()) {
        loom::Log::Warning(fmt::format("[CDBM] No crossword level {} (levels 1 to {})", index, GetCrosswordsQuantity()));
        return words;
    }
    const nlohmann::json& level = _mainDB[static_cast<std::size_t>(index)];
    const int count = static_cast<int>(level.size());
    // The upper bound is exclusive: a level of size 4 has sublevels 1 to 3 and draws among these.
    // The check guarantees at least one.
    if (sublevel < 1 || sublevel >= count) sublevel = loom::Random::Range(1, count);

    const nlohmann::json& crossword = level[static_cast<std::size_t>(sublevel)];
    // Reading both keys without a lookup is possible because the check dropped each sublevel
    // lacking them; on a const JSON object a missing key here would be undefined.
    for (const nlohmann::json& word : crossword["words"]) words.push_back(word.get<std::string>());
    for (const nlohmann::json& cells : crossword["positions"]) {
        std::vector<int>& list = wordPositions.emplace_back();
        list.reserve(cells.size());
        for (const nlohmann::json& cell : cells) list.push_back(cell.get<int>());
    }
    if (auto coins = crossword.find("coins"); coins != crossword.end() && coins->is_array()) {
        for (const nlohmann::json& cell : *coins) {
            // Coins are not part of the load check, so bad cells are skipped here and the
            // crossword still plays.
            if (IsCell(cell)) coinPositions.push_back(cell.get<int>());
        }
    }
    if (auto word = crossword.find("keyword"); word != crossword.end() && word->is_string()) {
        keyword = word->get<std::string>();
    }
    return words;
}

int CrosswordsDBManager::GetSublevelsQuantity(int levelIndex) const {
    if (levelIndex < 0 || static_cast<std::size_t>(levelIndex) >= _mainDB.size()) return 0;
    const nlohmann::json& level = _mainDB[static_cast<std::size_t>(levelIndex)];
    // Index 0 passes the range test, and that element is not checked on load, hence the array
    // test.
    return level.is_array() && !level.empty() ? static_cast<int>(level.size()) - 1 : 0;
}

int CrosswordsDBManager::GetCrosswordsQuantity() const {
    return _mainDB.empty() ? 0 : static_cast<int>(_mainDB.size()) - 1;
}

int CrosswordsDBManager::GetBestSubIndex(int levelIndex) const {
    const int count = GetSublevelsQuantity(levelIndex);
    // The exclusive upper bound needs the + 1 for the last sublevel to be drawn.
    return count < 1 ? 0 : loom::Random::Range(1, count + 1);
}
