/*
 * Loads the array of daily level templates and turns one of them into a LevelData on request.
 * Start registers the component with Toolbox and tries the tagged cache file in the data folder
 * first, then the packaged JSON asset. Either source passes through CheckTemplates, which drops
 * what cannot be played, before it replaces _levelsArray. GetDailyLevelData then reads that array,
 * filling in defaults for optional properties that are absent or of the wrong type.
 */
#include "game/content/LevelsDBManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/os/Log.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/SceneObject.h"
#include "game/content/TaggedJson.h"
#include "game/content/WordText.h"
#include "game/state/GameSession.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "engine/os/JsonLimits.h"

namespace {

// The value as an int when it is a number without a fraction within the int range.
std::optional<int> WholeNumber(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        // Compared as a 64-bit value before the cast, which would otherwise cut a large number to
        // an unrelated int.
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(n);
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Accepts 5.0 as 5 and refuses 5.5. The range is tested before the cast because converting
        // a double outside the int range is undefined.
        if (!std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<int>::min() ||
            d > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return static_cast<int>(d);
    }
    return std::nullopt;
}

// A number cut to an int (a fraction dropped); 0 for anything else or a value outside the int range.
int IntOrZero(const nlohmann::json* value) {
    if (!value || !value->is_number()) return 0;
    if (value->is_number_float()) {
        // Cutting comes before the range test: 3.9 gives 3, -3.9 gives -3, and 2147483647.5 still
        // fits. NaN and infinity give 0.
        const double d = std::trunc(value->get<double>());
        if (!std::isfinite(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) return 0;
        return static_cast<int>(d);
    }
    return WholeNumber(*value).value_or(0);
}

// Null for a missing key, which IntOrZero accepts. The pointer leads into the object itself and
// holds only while that object is neither changed nor destroyed.
const nlohmann::json* Member(const nlohmann::json& object, std::string_view key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Only the word lengths decide whether a template is kept; the other properties are optional and
// are judged separately or when read.
std::optional<std::string> TemplateFault(const nlohmann::json& level) {
    if (!level.is_object()) return "not an object";
    const nlohmann::json* words = Member(level, LevelsDBManager::kLevelPropertyWordsLength);
    if (!words || !words->is_array() || words->empty()) return "no word lengths";
    if (words->size() > static_cast<std::size_t>(LevelsDBManager::kMaxTemplateWords)) {
        return fmt::format("{} word lengths, more than {}", words->size(), LevelsDBManager::kMaxTemplateWords);
    }
    for (const nlohmann::json& length : *words) {
        const std::optional<int> n = WholeNumber(length);
        if (!n || *n < TvConstants::kMinWordSize || *n > TvConstants::kMaxWordSize) {
            return fmt::format("word length {} outside {} to {}", length.dump(), TvConstants::kMinWordSize,
                               TvConstants::kMaxWordSize);
        }
    }
    return std::nullopt;
}

// A language name that is not known gets the English case rules instead of being refused. The
// check and GetDailyLevelData both use this, so the words are judged in the same spelling in which
// they are handed out.
TvConstants::Languages CaseLanguage(const std::string& name) {
    return TvConstants::LanguageFromName(name).value_or(TvConstants::Languages::en);
}

// Why a language's fixed words cannot be played, or nothing when they can: 1 to kMaxTemplateWords
// words of 2 to 7 letters, each spelled from the letters of the longest (the circle).
std::optional<std::string> FixedWordsFault(const nlohmann::json& list, const std::string& language) {
    if (!list.is_array()) return "not a list of words";
    if (list.size() > static_cast<std::size_t>(LevelsDBManager::kMaxTemplateWords)) {
        return fmt::format("{} words, more than {}", list.size(), LevelsDBManager::kMaxTemplateWords);
    }
    std::vector<std::u32string> words;
    for (const nlohmann::json& word : list) {
        if (!word.is_string()) return "a word that is not text";
        if (word.get_ref<const std::string&>().empty()) continue;  // left out when read
        // Measured after upper-casing and decoding, so the limits apply to the letters the level
        // will use and not to the bytes in the file.
        std::u32string letters = WordText::Decode(WordText::ToUpper(word.get_ref<const std::string&>(), CaseLanguage(language)));
        if (letters.size() < static_cast<std::size_t>(TvConstants::kMinWordSize) ||
            letters.size() > static_cast<std::size_t>(TvConstants::kMaxWordSize)) {
            return fmt::format("a word of {} letters, not {} to {}", letters.size(), TvConstants::kMinWordSize,
                               TvConstants::kMaxWordSize);
        }
        words.push_back(std::move(letters));
    }
    if (words.empty()) return std::nullopt;  // no set: the generator makes the level
    std::size_t longest = 0;
    // Among words of equal length the first stays the longest.
    for (std::size_t i = 1; i < words.size(); ++i)
        if (words[i].size() > words[longest].size()) longest = i;
    // Sorted as a copy, so that the message below can still show the word in its own spelling.
    std::u32string circle = words[longest];
    std::sort(circle.begin(), circle.end());
    for (const std::u32string& word : words) {
        std::u32string sorted = word;
        std::sort(sorted.begin(), sorted.end());
        // std::includes needs both sides sorted and respects repeats: from LATE, sorted AELT, TEAL
        // can be spelled, but TALL cannot because it needs two Ls.
        if (!std::includes(circle.begin(), circle.end(), sorted.begin(), sorted.end())) {
            return fmt::format("{} cannot be spelled from the letters of {}", WordText::Encode(word),
                               WordText::Encode(words[longest]));
        }
    }
    return std::nullopt;
}

// Log lines about dropped content: the first few each on a line, the rest counted in one line.
class DropLog {
public:
    explicit DropLog(std::string source) : source_(std::move(source)) {}
    // Runs when the check leaves its scope, so the summary comes before any line the caller logs
    // about the result.
    ~DropLog() {
        if (quiet_ > 0) {
            loom::Log::Error(fmt::format("[LDBM] {}: {} more templates or fixed word sets dropped", source_, quiet_));
        }
    }
    // A copy would carry the counts along and write the summary a second time.
    DropLog(const DropLog&) = delete;
    DropLog& operator=(const DropLog&) = delete;
    // Thirteen faults give ten lines of their own and a closing line that counts three.
    void Error(const std::string& line) {
        if (logged_ < kLinesEach) {
            ++logged_;
            loom::Log::Error(line);
        } else {
            ++quiet_;
        }
    }

private:
    static constexpr int kLinesEach = 10;
    std::string source_;
    int logged_ = 0;
    std::size_t quiet_ = 0;
};

}  // namespace

LevelsDBManager::LevelsDBManager() = default;
LevelsDBManager::~LevelsDBManager() = default;

void LevelsDBManager::Awake() {
    // The play scene reaches the templates through Toolbox, so they outlive the boot scene.
    loom::DontDestroyOnLoad(this);
}

void LevelsDBManager::Start() {
    // Done before the load, so the component is registered even when no templates can be loaded.
    if (Toolbox* toolbox = Toolbox::Instance()) toolbox->levelsDBManager = this;
    LoadDBFromLocal();
}

// Cuts each ".json" out of the name, so "Levels/daily.json" is looked up as "Levels/daily"; a path
// without it is used as it is. Gives nothing when the asset cannot be loaded.
std::optional<std::string> LevelsDBManager::LoadResourceTextfile(std::string_view path) {
    std::string name(path);
    for (std::size_t at = name.find(".json"); at != std::string::npos; at = name.find(".json", at)) {
        name.erase(at, 5);
    }
    return loom::Resources::LoadText(name);
}

// Builds the kept list by moving templates out of the input, then puts it in the input's place.
// Positions close up: if template 1 of 0 to 3 is dropped, templates 2 and 3 become 1 and 2. A
// value that is not an array is left untouched and counts as 0.
int LevelsDBManager::CheckTemplates(nlohmann::json& templates, const std::string& source) {
    if (!templates.is_array()) return 0;
    nlohmann::json kept = nlohmann::json::array();
    DropLog log(source);
    for (std::size_t i = 0; i < templates.size(); ++i) {
        if (auto fault = TemplateFault(templates[i])) {
            log.Error(fmt::format("[LDBM] {}: template {}: {}; template dropped", source, i, *fault));
            continue;
        }
        // Fixed words are optional and judged per language: a bad set costs that language its set,
        // not the template. A property that is not an object is left in place, since
        // GetDailyLevelData passes over it.
        if (auto fixed = templates[i].find(kLevelPropertyFixedWords); fixed != templates[i].end() && fixed->is_object()) {
            // Names are collected first and erased after the loop, because erasing an entry while
            // walking the object would invalidate the iterator standing on it.
            std::vector<std::string> unplayable;
            for (const auto& [language, list] : fixed->items()) {
                if (auto fault = FixedWordsFault(list, language)) {
                    log.Error(fmt::format("[LDBM] {}: template {}: the fixed words of {}: {}; the generator makes "
                                          "that level instead",
                                          source, i, language, *fault));
                    unplayable.push_back(language);
                }
            }
            for (const auto& language : unplayable) fixed->erase(language);
        }
        kept.push_back(std::move(templates[i]));
    }
    templates = std::move(kept);
    return static_cast<int>(templates.size());
}

// _levelsArray is replaced only at the end, after the checks, so a false result leaves it as it
// was.
bool LevelsDBManager::LoadLocalDBFileFromResource() {
    const std::optional<std::string> text = LoadResourceTextfile(_localDbFilename);
    if (!text) {
        loom::Log::Error(fmt::format("[LDBM] Template asset {} is missing; no daily templates", _localDbFilename));
        return false;
    }
    nlohmann::json templates = loom::ParseOutsideJsonOrDiscarded(*text);
    // Text that failed to parse yields a discarded value, which is no array either, so one test
    // catches both cases and the message tells them apart.
    if (!templates.is_array()) {
        loom::Log::Error(fmt::format("[LDBM] Template asset {} is {}; no daily templates", _localDbFilename,
                                     templates.is_discarded() ? "not valid JSON" : "not a JSON array"));
        return false;
    }
    if (CheckTemplates(templates, _localDbFilename) < 1) {
        loom::Log::Error(fmt::format("[LDBM] Template asset {} holds no usable template; no daily templates",
                                     _localDbFilename));
        return false;
    }
    _levelsArray = std::move(templates);
    return true;
}

// A cache file that is absent is no error and leads quietly to the packaged asset; one that exists
// but fails at any step is logged with its reason first. The stages share one optional, and
// resetting it makes the later ones skip.
void LevelsDBManager::LoadDBFromLocal() {
    bool loaded = false;
    if (loom::Resources::DataFileExists(_localCacheFilename)) {
        std::string why;
        std::optional<nlohmann::json> templates;
        if (std::optional<std::string> bytes = loom::Resources::ReadDataFile(_localCacheFilename)) {
            templates = TaggedJson::Read(*bytes, &why);
        } else {
            why = "cannot be read";
        }
        if (templates && !templates->is_array()) {
            why = "does not hold an array";
            templates.reset();
        }
        // The cache gets the same check as the packaged asset, so the reader of _levelsArray need
        // not know where it came from.
        if (templates && CheckTemplates(*templates, _localCacheFilename) < 1) {
            why = "holds no usable template";
            templates.reset();
        }
        if (templates) {
            _levelsArray = std::move(*templates);
            loaded = true;
        } else {
            loom::Log::Error(fmt::format("[LDBM] {} in the data folder is unreadable ({}); using the packaged templates",
                                         _localCacheFilename, why));
        }
    }
    if (!loaded) loaded = LoadLocalDBFileFromResource();
    // With neither source usable, numberOfLevels and the session flag keep their values.
    if (!loaded) return;

    numberOfLevels = static_cast<int>(_levelsArray.size());
    if (Toolbox* toolbox = Toolbox::Instance()) {
        // Raised last, when the array and its count are already set. Without a Toolbox or state
        // object the templates are held all the same, but no flag is raised.
        if (StatePersister* sp = toolbox->statePersister.Get()) sp->Session().startLevelsLoaded = true;
    }
}

LevelData LevelsDBManager::GetDailyLevelData(int levelIndex) const {
    LevelData data;
    // Set before the early return, so a result without a template carries this factor too; a
    // finite number in the template replaces it below.
    data.bonusCoinsFactor = StatePersister::BonusCoinsFactor();
    // Takes the smaller of the two counts, so the index stays inside the array whatever
    // numberOfLevels holds.
    const int count = std::min(numberOfLevels, static_cast<int>(_levelsArray.size()));
    if (count < 1) {
        loom::Log::Warning(fmt::format("[LDBM] No daily template loaded for index {}", levelIndex));
        return data;
    }
    // An index outside the range goes to the nearest end and does not wrap: with 30 templates, -1
    // gives 0 and 45 gives 29.
    const int i = std::clamp(levelIndex, 0, count - 1);
    const nlohmann::json& level = _levelsArray[static_cast<std::size_t>(i)];

    if (const nlohmann::json* words = Member(level, kLevelPropertyWordsLength); words && words->is_array()) {
        // The fallback to 0 keeps one entry per listed length; templates that passed the check
        // hold whole numbers from the minimum to the maximum word size here.
        for (const nlohmann::json& length : *words) data.wordsLenths.push_back(WholeNumber(length).value_or(0));
    }
    data.lexxDiffMin = IntOrZero(Member(level, "diffmin"));
    data.lexxDiffMax = IntOrZero(Member(level, "diffmax"));

    if (const nlohmann::json* fixed = Member(level, kLevelPropertyFixedWords); fixed && fixed->is_object()) {
        // A language whose fixed set holds no word is left to the generator.
        for (const auto& [language, list] : fixed->items()) {
            if (!list.is_array()) continue;
            std::vector<std::string> out;
            const TvConstants::Languages rules = CaseLanguage(language);
            for (const nlohmann::json& word : list) {
                // Skips the same empty entries that FixedWordsFault left out of its judgement.
                if (word.is_string() && !word.get_ref<const std::string&>().empty()) {
                    out.push_back(WordText::ToUpper(word.get_ref<const std::string&>(), rules));
                }
            }
            if (out.empty()) continue;
            // Created with the first language that has words, so an empty fixedlevel means that no
            // language has a fixed set.
            if (!data.fixedlevel) data.fixedlevel.emplace();
            (*data.fixedlevel)[language] = std::move(out);
        }
    }
    if (const nlohmann::json* keywords = Member(level, kLevelPropertyKeywords); keywords && keywords->is_object()) {
        for (const auto& [language, word] : keywords->items()) {
            // Keywords are not covered by the load check; an entry that is not text is passed over
            // and the other languages keep theirs.
            if (word.is_string()) {
                data.keywords[language] = WordText::ToUpper(word.get_ref<const std::string&>(), CaseLanguage(language));
            }
        }
    }
    if (const nlohmann::json* factor = Member(level, kLevelPropertyBonusCoinsFactor); factor && factor->is_number()) {
        const double value = factor->get<double>();
        if (std::isfinite(value)) data.bonusCoinsFactor = static_cast<float>(value);
    }
    return data;
}
