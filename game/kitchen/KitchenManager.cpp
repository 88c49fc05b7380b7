/*
 * Turns one JSON array of kitchens into two derived views, a keyword table in the current language
 * and a list of kitchen records, and tracks which components and kitchens have been opened. Start
 * takes the array from the data folder or the package, builds both views and reads the opened
 * lists; a language change or a new array rebuilds the views but leaves those lists alone. A found
 * keyword leads through its table row to a component record, whose id joins the opened list and
 * may complete a kitchen. The opened lists live in SecurePreferences and are written back after
 * changes.
 */
#include "game/kitchen/KitchenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "core/helpers/BuildInfo.h"
#include "engine/os/Log.h"
#include "engine/prefs/SecurePreferences.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/SceneObject.h"
#include "game/content/TaggedJson.h"
#include "game/content/WordText.h"
#include "game/services/TimeManager.h"
#include "game/state/NotificationSchedule.h"
#include "game/state/GameSession.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "engine/os/JsonLimits.h"

namespace {

// One null with static lifetime, so that Member can return a reference even when there is nothing
// to refer to.
const nlohmann::json& NullJson() {
    static const nlohmann::json null;
    return null;
}

// A missing key or a value that is not an object gives null instead of throwing, so lookups can be
// nested without checks between them. The result refers into `object` and must not outlive it.
const nlohmann::json& Member(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) return NullJson();
    auto it = object.find(key);
    return it == object.end() ? NullJson() : *it;
}

// A number cut to an int (a fraction dropped); 0 for anything else or a value outside the int range.
int IntOrZero(const nlohmann::json& value) {
    if (!value.is_number()) return 0;
    if (value.is_number_float()) {
        // The fraction is dropped before the range test, so 2147483647.5 is still accepted as
        // 2147483647. NaN and infinity must be turned away before the cast, which is undefined for
        // them.
        const double d = std::trunc(value.get<double>());
        if (!std::isfinite(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) return 0;
        return static_cast<int>(d);
    }
    // Unsigned values are compared as unsigned: one above the signed 64-bit range would come out
    // negative if it were read through the signed branch below.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        return n > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? 0 : static_cast<int>(n);
    }
    const auto n = value.get<std::int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(n);
}

std::string TextOrEmpty(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : std::string();
}

// Only a JSON boolean counts; the number 1 or the text "true" gives false.
bool BoolOrFalse(const nlohmann::json& value) { return value.is_boolean() && value.get<bool>(); }

// Entries whose value is not text are left out, so a language with a malformed name looks the same
// as a language with no name.
std::map<std::string, std::string> TextMap(const nlohmann::json& value) {
    std::map<std::string, std::string> out;
    if (!value.is_object()) return out;
    for (const auto& [key, text] : value.items()) {
        if (text.is_string()) out[key] = text.get<std::string>();
    }
    return out;
}

// Both views read components through this, so a component has the same position in the keyword
// table and in the kitchen record. A missing or malformed list reads as empty.
const nlohmann::json& Components(const nlohmann::json& kitchen) {
    static const nlohmann::json empty = nlohmann::json::array();
    const nlohmann::json& list = Member(kitchen, "components");
    return list.is_array() ? list : empty;
}

// The picture index of `key` when it is within `count`, else kNoPicture with a warning.
KitchenManager::Picture CheckedPicture(const nlohmann::json& object, std::string_view key, int count,
                                       std::string_view what, const std::string& owner) {
    const nlohmann::json& value = Member(object, key);
    // An absent or null picture is allowed and gives no warning.
    if (value.is_null()) return KitchenManager::kNoPicture;
    const int index = IntOrZero(value);
    // The number test is needed because IntOrZero turns text and booleans into 0, which would
    // otherwise select the first picture. With a count of 5, index 4 passes and 5 is logged and
    // refused.
    if (value.is_number() && index >= 0 && index < count) return index;
    loom::Log::Warning(fmt::format("[KM] {} \"{}\": {} {} is outside 0 to {}; no picture", what, owner, key,
                                   value.dump(), count - 1));
    return KitchenManager::kNoPicture;
}

bool Contains(const std::vector<std::string>& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

KitchenManager::KitchenManager() = default;
KitchenManager::~KitchenManager() = default;

// ---- Lifecycle --------------------------------------------------------------------------------

void KitchenManager::Awake() {
    // The play scene and the start scene both reach the kitchens through Toolbox.
    loom::DontDestroyOnLoad(this);
    // The toolbox or its persister may not be there yet; Start tries again when this leaves the
    // handle empty.
    if (Toolbox* toolbox = Toolbox::Instance()) _sp = toolbox->statePersister;
}

void KitchenManager::OnEnable() {
    // The keyword table holds names in one language only, so it has to be rebuilt when the
    // language changes. OnDisable removes the same two handlers.
    StatePersister::OnLanguageChanged += {this, &KitchenManager::ScanForKeywords};
    StatePersister::OnLanguageChanged += {this, &KitchenManager::PrepareKitchenStructs};
}

void KitchenManager::OnDisable() {
    StatePersister::OnLanguageChanged -= {this, &KitchenManager::ScanForKeywords};
    StatePersister::OnLanguageChanged -= {this, &KitchenManager::PrepareKitchenStructs};
}

void KitchenManager::Start() {
    if (Toolbox* toolbox = Toolbox::Instance()) {
        toolbox->kitchenManager = this;
        if (!_sp) _sp = toolbox->statePersister;
    }
    // An array already supplied through SetKitchensArray is kept, and a load that has already
    // failed is not repeated.
    if (!_dbLoaded && !_dbLoadTried) LoadDBFromLocal();
    ScanForKeywords();
    LoadOpenedKitchensAndComponents();
    PrepareKitchenStructs();
    // The return notifications announce the first dish to finish cooking.
    NotificationSchedule::SetKitchenSource([h = loom::Handle<KitchenManager>(this)] {
        // The source holds a handle, not a plain pointer to this object, and reports no kitchens
        // once the handle yields nothing.
        std::vector<KitchenFact> facts;
        const KitchenManager* km = h.Get();
        if (!km) return facts;
        // A subscription kitchen is reported as opened even when its id is in no opened list.
        for (const KitchenObject& kitchen : km->_kitchenStructs)
            facts.push_back({kitchen.id, kitchen.kitchenName, kitchen.timeToProduce, kitchen.subscription || km->IsKitchenOpened(kitchen.id)});
        return facts;
    });
    sourceSet_ = true;
}

void KitchenManager::OnDestroy() {
    // Cleared only by an object that installed the source, so one destroyed before its Start does
    // not remove a source set by another.
    if (sourceSet_) NotificationSchedule::SetKitchenSource(nullptr);
    sourceSet_ = false;
}

// Asks the held persister first, then the toolbox's, and falls back to English when neither is
// available.
KitchenManager::Languages KitchenManager::CurrentLanguage() const {
    if (StatePersister* sp = _sp.Get()) return sp->currentLanguage;
    if (Toolbox* toolbox = Toolbox::Instance()) {
        if (StatePersister* sp = toolbox->statePersister.Get()) return sp->currentLanguage;
    }
    return Languages::en;
}

bool KitchenManager::PromoBuildActive() const {
    // The promotional switch opens everything; it is honoured in debug builds only.
    if constexpr (!Modules::General::BuildInfo::IsDebugBuild()) {
        return false;
    } else {
        StatePersister* sp = _sp.Get();
        return sp && sp->Session().promoBuild;
    }
}

// ---- Loading ----------------------------------------------------------------------------------

bool KitchenManager::ReadCacheFile(nlohmann::json& out) {
    // Collects the reason from whichever step fails, so one error line covers an unreadable file,
    // a failed decode and a wrong top-level type. `out` is written only on success.
    std::string why;
    std::optional<nlohmann::json> kitchens;
    if (std::optional<std::string> bytes = loom::Resources::ReadDataFile(_localCacheFilename)) {
        kitchens = TaggedJson::Read(*bytes, &why);
    } else {
        why = "cannot be read";
    }
    if (kitchens && !kitchens->is_array()) {
        why = "does not hold an array";
        kitchens.reset();
    }
    if (!kitchens) {
        loom::Log::Error(fmt::format("[KM] {} in the data folder is unreadable ({}); using the packaged kitchens",
                                     _localCacheFilename, why));
        return false;
    }
    out = std::move(*kitchens);
    return true;
}

bool KitchenManager::ReadPackagedFile(nlohmann::json& out) {
    std::string name = Modules::General::BuildInfo::IsDebugBuild() ? _localDbDebugFilename : _localDbFilename;
    // Removes each ".json" from the name before it is passed to LoadText: "a.json.json" becomes
    // "a.json" and then "a". The search resumes at the point of the cut, where the next piece has
    // moved up.
    for (std::size_t at = name.find(".json"); at != std::string::npos; at = name.find(".json", at)) name.erase(at, 5);
    const std::optional<std::string> text = loom::Resources::LoadText(name);
    if (!text) {
        loom::Log::Error(fmt::format("[KM] Kitchen database {} is missing; no kitchens", name));
        return false;
    }
    nlohmann::json kitchens = loom::ParseOutsideJsonOrDiscarded(*text);
    // A discarded parse result is not an array either, so this one test catches both broken JSON
    // and a wrong top-level type.
    if (!kitchens.is_array()) {
        loom::Log::Error(fmt::format("[KM] Kitchen database {} is {}; no kitchens", name,
                                     kitchens.is_discarded() ? "not valid JSON" : "not a JSON array"));
        return false;
    }
    out = std::move(kitchens);
    return true;
}

void KitchenManager::LoadDBFromLocal() {
    // Set before the attempt, so that after a failure ScanForKeywords and PrepareKitchenStructs do
    // not read the files and log the same errors on every call.
    _dbLoadTried = true;
    nlohmann::json kitchens;
    // The data folder copy takes precedence; the packaged file is read when that copy is absent or
    // unusable.
    bool loaded = loom::Resources::DataFileExists(_localCacheFilename) && ReadCacheFile(kitchens);
    if (!loaded) loaded = ReadPackagedFile(kitchens);
    if (!loaded) return;
    _kitchensArray = std::move(kitchens);
    _numberOfAllKitchens = static_cast<int>(_kitchensArray.size());
    _dbLoaded = true;
}

void KitchenManager::SetKitchensArray(nlohmann::json kitchens) {
    // Anything but an array becomes an empty list of kitchens. It still counts as loaded, so the
    // files are not read over it later.
    _kitchensArray = kitchens.is_array() ? std::move(kitchens) : nlohmann::json::array();
    _numberOfAllKitchens = static_cast<int>(_kitchensArray.size());
    _dbLoaded = true;
    ScanForKeywords();
    PrepareKitchenStructs();
}

// Builds a minimal array in the file's own format and passes it through SetKitchensArray, so these
// kitchens take the same path as loaded ones. Names are given in the current language only; keys
// left out, such as timeToProduce, read as 0.
void KitchenManager::SetComponents(const std::vector<Component>& components, int numberOfKitchens) {
    const Languages language = CurrentLanguage();
    const std::string languageName = TvConstants::LanguageName(language);
    nlohmann::json kitchens = nlohmann::json::array();
    for (int i = 0; i < std::max(0, numberOfKitchens); ++i) {
        // A count of 2 gives the ids kitchen_0 and kitchen_1. The doubled braces make kitchenName
        // an object keyed by language, as TextMap expects.
        kitchens.push_back({{"id", fmt::format("kitchen_{}", i)},
                            {"kitchenName", {{languageName, fmt::format("Kitchen {}", i)}}},
                            {"components", nlohmann::json::array()}});
    }
    for (const Component& c : components) {
        // Components for a kitchen outside the range are dropped silently. With a zero or negative
        // count that is all of them, which keeps the index below within the array.
        if (c.kitchen < 0 || c.kitchen >= numberOfKitchens) continue;
        const std::string word = WordText::ToLower(c.keyword, language);
        // The lower-cased word serves as both id and name; ScanForKeywords converts the name to
        // the grid's spelling again.
        kitchens[static_cast<std::size_t>(c.kitchen)]["components"].push_back(
            {{"id", word}, {"level", c.level}, {"picFull", c.picture}, {"name", {{languageName, word}}}});
    }
    SetKitchensArray(std::move(kitchens));
}

void KitchenManager::ScanForKeywords() {
    if (!_dbLoaded && !_dbLoadTried) LoadDBFromLocal();
    loom::Log::Debug("[KM] Scanning for keywords");
    // These four lists are one table: the same index in each describes one component, so they must
    // be cleared and filled together. Rows run kitchen by kitchen; for kitchens of 3 and 2
    // components, row 4 is component 1 of the second kitchen.
    _keywordsList.clear();
    _componentsToKeywordsList.clear();
    _levelsForKeywordsList.clear();
    _componentNumberForKeywordsList.clear();
    const Languages language = CurrentLanguage();
    const std::string languageName = TvConstants::LanguageName(language);
    loom::Log::Debug("[KM] Lang - " + languageName);
    for (const nlohmann::json& kitchen : _kitchensArray) {
        const nlohmann::json& components = Components(kitchen);
        for (std::size_t i = 0; i < components.size(); ++i) {
            const nlohmann::json& component = components[i];
            // The name as the player reads it, in the form the level words are written (upper case in
            // the content language's rules, accents folded as the grid folds them).
            _keywordsList.push_back(WordText::ToGridWord(TextOrEmpty(Member(Member(component, "name"), languageName)), language));
            _componentsToKeywordsList.push_back(TextOrEmpty(Member(component, "id")));
            _levelsForKeywordsList.push_back(IntOrZero(Member(component, "level")));
            // The position restarts at 0 in each kitchen; OpenComponentByKeyword uses it to index
            // a record's components.
            _componentNumberForKeywordsList.push_back(static_cast<int>(i));
        }
    }
}

// Builds the records in a local list and swaps them in at the end. Names are kept in all their
// languages, while the keyword table has just the current one. References into the former records
// are invalid afterwards.
void KitchenManager::PrepareKitchenStructs() {
    if (!_dbLoaded && !_dbLoadTried) LoadDBFromLocal();
    std::vector<KitchenObject> structs;
    structs.reserve(_kitchensArray.size());
    for (std::size_t k = 0; k < _kitchensArray.size(); ++k) {
        const nlohmann::json& kitchen = _kitchensArray[k];
        // A malformed kitchen still gets a record, so record k always matches array element k and
        // the kitchens after it keep their indices.
        if (!kitchen.is_object()) loom::Log::Warning(fmt::format("[KM] Kitchen {} is not an object; read as empty", k));
        KitchenObject record;
        record.id = TextOrEmpty(Member(kitchen, "id"));
        record.kitchenName = TextMap(Member(kitchen, "kitchenName"));
        record.subscription = BoolOrFalse(Member(kitchen, "subscription"));
        record.frameSprite = CheckedPicture(kitchen, "picEmpty", kKitchenFramePicturesCount, "Kitchen", record.id);
        record.openedSprite = CheckedPicture(kitchen, "picFull", kKitchenPicturesCount, "Kitchen", record.id);
        record.timeToProduce = IntOrZero(Member(kitchen, "timeToProduce"));
        record.reward = IntOrZero(Member(kitchen, "cost"));
        for (const nlohmann::json& component : Components(kitchen)) {
            DishComponent dish;
            dish.id = TextOrEmpty(Member(component, "id"));
            dish.level = IntOrZero(Member(component, "level"));
            dish.emptyPic = CheckedPicture(component, "picEmpty", kComponentFramePicturesCount, "Component", dish.id);
            dish.fullPic = CheckedPicture(component, "picFull", kComponentPicturesCount, "Component", dish.id);
            dish.name = TextMap(Member(component, "name"));
            record.components.push_back(std::move(dish));
        }
        structs.push_back(std::move(record));
    }
    _kitchenStructs = std::move(structs);
}

// ---- Keywords ---------------------------------------------------------------------------------

int KitchenManager::FindKeywordRow(std::string_view word) const {
    // Nameless components have empty rows in the table, and an empty word would match the first of
    // them.
    if (word.empty()) return -1;
    for (std::size_t i = 0; i < _keywordsList.size(); ++i) {
        // The comparison is exact, so the word must already be in grid form. When two components
        // share a keyword, the first row speaks for both.
        if (_keywordsList[i] == word) return static_cast<int>(i);
    }
    return -1;
}

std::optional<std::string> KitchenManager::GetComponentKeywordForLevel(int level) const {
    for (std::size_t i = 0; i < _levelsForKeywordsList.size(); ++i) {
        // The first row of that level decides: if its keyword is empty the answer is nothing, and
        // later rows of the same level are not tried.
        if (_levelsForKeywordsList[i] != level) continue;
        if (_keywordsList[i].empty()) return std::nullopt;
        return _keywordsList[i];
    }
    return std::nullopt;
}

// A word that is no keyword may be used at any level; a keyword is held back until its level. One
// of level 12 is refused at 11 and accepted from 12 on.
bool KitchenManager::CanUseWord(std::string_view word, int level) const {
    const int row = FindKeywordRow(word);
    return row < 0 || level >= _levelsForKeywordsList[static_cast<std::size_t>(row)];
}

std::vector<std::string> KitchenManager::GetAllCantUseWords(int level) const {
    std::vector<std::string> out;
    for (const std::string& keyword : _keywordsList) {
        if (!keyword.empty() && !CanUseWord(keyword, level)) out.push_back(keyword);
    }
    return out;
}

bool KitchenManager::IsComponentKeyword(std::string_view word) const { return FindKeywordRow(word) >= 0; }

// Requires the exact level, where CanUseWord accepts that level and those above it.
bool KitchenManager::IsKeywordInSuitableLevel(std::string_view word, int level) const {
    const int row = FindKeywordRow(word);
    return row >= 0 && _levelsForKeywordsList[static_cast<std::size_t>(row)] == level;
}

bool KitchenManager::IsKeywordOpened(std::string_view word) const {
    return IsComponentOpened(GetComponentByKeyword(word));
}

std::string KitchenManager::GetComponentByKeyword(std::string_view word) const {
    const int row = FindKeywordRow(word);
    return row < 0 ? std::string() : _componentsToKeywordsList[static_cast<std::size_t>(row)];
}

// The result says whether a kitchen opened, not whether the word was a keyword. The picture is
// kNoPicture both for an unknown word and for a component that has none.
bool KitchenManager::OpenComponentByKeyword(std::string_view keyword, Picture& componentImage) {
    componentImage = kNoPicture;
    const int row = FindKeywordRow(keyword);
    if (row < 0) return false;
    const std::size_t position = static_cast<std::size_t>(_componentNumberForKeywordsList[static_cast<std::size_t>(row)]);

    // The first kitchen whose component at that position carries the keyword in the current language
    // (spelt the way the keyword table spells it); a word another language uses elsewhere opens nothing.
    const Languages language = CurrentLanguage();
    const std::string languageName = TvConstants::LanguageName(language);
    const DishComponent* found = nullptr;
    for (const KitchenObject& kitchen : _kitchenStructs) {
        if (position >= kitchen.components.size()) continue;
        const DishComponent& component = kitchen.components[position];
        auto name = component.name.find(languageName);
        if (name != component.name.end() && !name->second.empty() &&
            WordText::ToGridWord(name->second, language) == keyword) {
            found = &component;
            break;
        }
    }
    if (!found) return false;

    componentImage = found->fullPic;
    // A component found again is not added twice, but its picture is still returned and the
    // kitchens are checked again.
    if (!Contains(_openedComponents, found->id)) _openedComponents.push_back(found->id);
    // Runs after the id is added, so the component just found can be the one that completes a
    // kitchen.
    const bool opened = CheckKitchenForCanOpen();
    // Needed even though OpenKitchen saves, because a component that completes no kitchen would
    // otherwise stay in memory only.
    SaveOpenedKitchensAndComponents();
    return opened;
}

bool KitchenManager::CheckKitchenForCanOpen() {
    bool result = false;
    for (std::size_t k = 0; k < _kitchenStructs.size(); ++k) {
        const KitchenObject& kitchen = _kitchenStructs[k];
        // Reads the list itself and not IsKitchenOpened, which answers true for everything under
        // the promotional switch and would stop kitchens from being recorded as opened.
        if (Contains(_openedKitchens, kitchen.id)) continue;
        std::size_t open = 0;
        for (const DishComponent& component : kitchen.components) {
            if (Contains(_openedComponents, component.id)) ++open;
        }
        // With 2 of 3 components open the kitchen stays closed. A kitchen without components has 0
        // of 0 and opens at the first check.
        if (open != kitchen.components.size()) continue;
        OpenKitchen(kitchen.id);
        // When one check opens several kitchens, the session keeps the index of the last.
        if (StatePersister* sp = _sp.Get()) sp->Session().recentlyOpenedKitchen = static_cast<int>(k);
        result = true;
    }
    return result;
}

// ---- Opened lists -----------------------------------------------------------------------------

void KitchenManager::OpenComponentLevelNumber(const std::string& componentID) {
    if (!Contains(_openedLevelNumberComponents, componentID)) _openedLevelNumberComponents.push_back(componentID);
    SaveOpenedKitchensAndComponents();
}

bool KitchenManager::IsComponentLevelNumberOpened(std::string_view componentID) const {
    return Contains(_openedLevelNumberComponents, componentID);
}

void KitchenManager::OpenKitchen(const std::string& kitchenID) {
    if (!Contains(_openedKitchens, kitchenID)) _openedKitchens.push_back(kitchenID);
    SaveOpenedKitchensAndComponents();
}

// The kitchen's components stay opened, so if they are all open the next CheckKitchenForCanOpen
// opens it again.
void KitchenManager::CloseKitchen(std::string_view kitchenID) {
    auto it = std::find(_openedKitchens.begin(), _openedKitchens.end(), kitchenID);
    if (it != _openedKitchens.end()) _openedKitchens.erase(it);
    SaveOpenedKitchensAndComponents();
}

// The promotional switch changes the answer only and adds nothing to the saved lists.
// IsKitchenOpened works the same way.
bool KitchenManager::IsComponentOpened(std::string_view componentID) const {
    return PromoBuildActive() || Contains(_openedComponents, componentID);
}

bool KitchenManager::IsKitchenOpened(std::string_view kitchenID) const {
    return PromoBuildActive() || Contains(_openedKitchens, kitchenID);
}

std::vector<std::string> KitchenManager::SplitList(std::string_view text) {
    std::vector<std::string> ids;
    std::size_t start = 0;
    // The loop runs one step past the end so that the last id is closed off too. Each bracket is a
    // cut and empty pieces are dropped: "a<>b" gives "a" at index 1, nothing at 2 and "b" at the
    // end. Empty text gives an empty list.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '<' || text[i] == '>') {
            if (i > start) ids.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return ids;
}

// SplitList can restore only ids that are not empty and contain neither '<' nor '>'.
std::string KitchenManager::JoinList(const std::vector<std::string>& ids) {
    std::string text;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) text.append(kSeparator);
        text.append(ids[i]);
    }
    return text;
}

// Has to come before any save: SaveOpenedKitchensAndComponents writes all three lists, so stored
// ids not yet read would be overwritten.
void KitchenManager::LoadOpenedKitchensAndComponents() {
    _openedKitchens = SplitList(loom::SecurePreferences::GetString(kOpenedKitchensKey));
    _openedComponents = SplitList(loom::SecurePreferences::GetString(kOpenedComponentsKey));
    _openedLevelNumberComponents = SplitList(loom::SecurePreferences::GetString(kOpenedLevelNumbersComponentsKey));
}

void KitchenManager::SaveOpenedKitchensAndComponents() {
    loom::SecurePreferences::SetString(kOpenedKitchensKey, JoinList(_openedKitchens));
    loom::SecurePreferences::SetString(kOpenedComponentsKey, JoinList(_openedComponents));
    loom::SecurePreferences::SetString(kOpenedLevelNumbersComponentsKey, JoinList(_openedLevelNumberComponents));
    // A failed save is only logged; the lists in memory keep the change, and the next save writes
    // them in full.
    if (!loom::SecurePreferences::Save()) loom::Log::Error("[KM] The opened kitchens could not be saved");
}

// ---- Kitchens ---------------------------------------------------------------------------------

KitchenManager::KitchenObject KitchenManager::GetKitchenStruct(int kitchenIndex) const {
    // A bad index is logged and gives a default record; a good one gives a copy, so changes to it
    // do not reach the held records.
    if (kitchenIndex < 0 || static_cast<std::size_t>(kitchenIndex) >= _kitchenStructs.size()) {
        loom::Log::Error(fmt::format("[KM] No kitchen {} (of {})", kitchenIndex, _kitchenStructs.size()));
        return {};
    }
    return _kitchenStructs[static_cast<std::size_t>(kitchenIndex)];
}

// The key of a kitchen's cooking timer. Code that starts or clears the timer must use the same
// name for CheckIfKitchenReady to see it.
std::string KitchenManager::CookTimerName(std::string_view kitchenID) {
    std::string name(kitchenID);
    name.append(TvConstants::kTMKitchenCookStartedKey);
    return name;
}

// Returns the index of the first kitchen, in array order, whose cooking time has run out, or -1
// when there is none or no clock. The timer is left in place, so the same kitchen is reported
// again until its key is removed.
int KitchenManager::CheckIfKitchenReady() const {
    Zv::TimeManager* clock = Zv::TimeManager::Instance();
    if (!clock) return -1;
    for (std::size_t k = 0; k < _kitchenStructs.size(); ++k) {
        const std::string name = CookTimerName(_kitchenStructs[k].id);
        // HasKey comes first so that a kitchen with no timer is passed over without asking for its
        // remaining time.
        if (clock->HasKey(name) && clock->FireTimeWithTimeInterval(_kitchenStructs[k].timeToProduce, name) <= 0) {
            return static_cast<int>(k);
        }
    }
    return -1;
}
