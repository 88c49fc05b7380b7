#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "game/content/TvConstants.h"

class StatePersister;

// The kitchens of the meta layer. Each kitchen has a few dish components; each component has a word
// (one per language) placed in one crossword level. Finding the word in that level opens the
// component; a kitchen whose components are all open opens, and can then cook on a timer.
//
// The database is a JSON array of kitchens in display order (the index in the array is the kitchen
// index everywhere): the packaged text asset "Levels/food.json" ("Levels/fooddebug.json" in a debug
// build), or the data-folder file "foodcache.json" in its place when present, holding the same array
// in the tagged byte form of TaggedJson. A replacement file that cannot be read, or does not hold an
// array, counts as absent: a log line, and the packaged database is used.
//
//   kitchen:   "id" (text), "kitchenName" (language name -> text), "subscription" (bool),
//              "picEmpty" (frame picture), "picFull" (picture), "timeToProduce" (seconds),
//              "cost" (coins of a claim), "components" (array, display order)
//   component: "id" (text), "level" (int), "picEmpty" (frame picture), "picFull" (picture),
//              "name" (language name -> word in lower case)
//
// Missing or mistyped values read as 0, false or empty. Picture indices are checked at load against
// the picture counts below; one out of range reads as kNoPicture, with a "[KM] " warning.
//
// Keywords are the components' words of the current content language, upper-cased by that
// language's letter rules (Turkish i gives İ whatever the device is set to), so they equal the level
// words the play screen builds. Keywords are compared exactly.
//
// The opened kitchens, opened components and components whose level number was revealed are kept in
// the enciphering store under "OpenedKitchens", "OpenedComponents" and
// "OpenedLevelNumbersComponents", each one text of ids joined by "<>"; every change writes all three
// and flushes the store.
//
// A scene component, created once and kept across scene loads: it takes the state object from
// Toolbox when created; on its first frame it registers as Toolbox::kitchenManager, loads the
// database, builds the keyword table, loads the opened lists and builds the kitchen records. While
// active it rebuilds the table and the records on every StatePersister::OnLanguageChanged. From its
// first frame until it is destroyed it is the notification schedule's kitchen source (the
// kitchen-ready notification). Main thread only.
class KitchenManager : public loom::Component {
public:
    using Languages = TvConstants::Languages;

    // A picture: an index into one of the four picture lists of the kitchen page, or kNoPicture.
    using Picture = int;
    static constexpr Picture kNoPicture = -1;

    // Sizes of the picture lists the kitchen page holds (the packaged content: 27 kitchens with 78
    // components; every kitchen and every component has a picture of its own).
    static constexpr int kKitchenFramePicturesCount = 27;    // "picEmpty" of a kitchen
    static constexpr int kKitchenPicturesCount = 27;         // "picFull" of a kitchen
    static constexpr int kComponentFramePicturesCount = 78;  // "picEmpty" of a component
    static constexpr int kComponentPicturesCount = 78;       // "picFull" of a component

    struct DishComponent {
        std::string id;
        int level = 0;
        Picture emptyPic = kNoPicture;
        Picture fullPic = kNoPicture;
        std::map<std::string, std::string> name;  // language name -> word (lower case)
    };

    struct KitchenObject {
        std::string id;
        Picture openedSprite = kNoPicture;
        Picture frameSprite = kNoPicture;
        std::map<std::string, std::string> kitchenName;  // language name -> display name
        int timeToProduce = 0;                           // seconds
        int reward = 0;                                  // coins
        std::vector<DishComponent> components;
        bool subscription = false;  // counts as open on the kitchen page; no component buttons
    };

    // The state of a kitchen on the kitchen page.
    enum class State : int { Cook = 0, Cooking = 1, Claim = 2 };

    static constexpr std::string_view kSeparator = "<>";
    static constexpr std::string_view kOpenedKitchensKey = "OpenedKitchens";
    static constexpr std::string_view kOpenedComponentsKey = "OpenedComponents";
    static constexpr std::string_view kOpenedLevelNumbersComponentsKey = "OpenedLevelNumbersComponents";

    std::string _localDbFilename = "Levels/food.json";
    std::string _localDbDebugFilename = "Levels/fooddebug.json";
    std::string _localCacheFilename = "foodcache.json";

    // Number of kitchens in the loaded database.
    int _numberOfAllKitchens = 0;
    int NumberOfKitchens() const { return _numberOfAllKitchens; }

    KitchenManager();
    ~KitchenManager() override;

    // ---- Keywords -----------------------------------------------------------------------------

    // The keyword of the first component, in kitchen order, whose level is `level`; nothing when no
    // component sits in that level.
    std::optional<std::string> GetComponentKeywordForLevel(int level) const;
    // Every keyword that may not be used at `level` (its component's level is above it), in table
    // order. The daily level generator keeps these words out.
    std::vector<std::string> GetAllCantUseWords(int level) const;
    // True when the word is not a keyword, or `level` has reached the keyword's level.
    bool CanUseWord(std::string_view word, int level) const;
    bool IsComponentKeyword(std::string_view word) const;
    bool IsKeywordInSuitableLevel(std::string_view word, int level) const;
    bool IsKeywordOpened(std::string_view word) const;
    // The component id of the word, or the empty text when it is not a keyword.
    std::string GetComponentByKeyword(std::string_view word) const;

    // Opens the keyword's component (once) and gives its picture (kNoPicture when nothing opened),
    // then opens every kitchen whose components are all open and saves the lists. True when a
    // kitchen opened; GameSession::recentlyOpenedKitchen then holds the last one opened.
    bool OpenComponentByKeyword(std::string_view keyword, Picture& componentImage);
    // Opens every kitchen not yet open whose components are all open; true when one opened.
    bool CheckKitchenForCanOpen();

    // ---- Opened lists -------------------------------------------------------------------------

    void OpenComponentLevelNumber(const std::string& componentID);
    bool IsComponentLevelNumberOpened(std::string_view componentID) const;
    void OpenKitchen(const std::string& kitchenID);
    void CloseKitchen(std::string_view kitchenID);
    // Membership in the opened lists; in a promotional debug build everything counts as open.
    bool IsComponentOpened(std::string_view componentID) const;
    bool IsKitchenOpened(std::string_view kitchenID) const;

    // Reloads the three lists from the store (empty lists for absent keys).
    void LoadOpenedKitchensAndComponents();
    // Writes the three lists and flushes the store.
    void SaveOpenedKitchensAndComponents();

    const std::vector<std::string>& OpenedKitchens() const { return _openedKitchens; }
    const std::vector<std::string>& OpenedComponents() const { return _openedComponents; }
    const std::vector<std::string>& OpenedLevelNumberComponents() const { return _openedLevelNumberComponents; }

    // The ids of a stored list: the text split at every "<" and ">", empty pieces dropped.
    static std::vector<std::string> SplitList(std::string_view text);
    static std::string JoinList(const std::vector<std::string>& ids);

    // ---- Kitchens -----------------------------------------------------------------------------

    // A copy of the kitchen's record; an empty record (and a log line) for an index out of range.
    KitchenObject GetKitchenStruct(int kitchenIndex) const;
    // The first kitchen, in array order, whose dish is cooked and waiting to be claimed (its cooking
    // stamp, id + "KitchenCookStartedTimer", is on the game clock and no time is left), or -1.
    int CheckIfKitchenReady() const;
    // Name of a kitchen's cooking stamp on the game clock.
    static std::string CookTimerName(std::string_view kitchenID);

    // ---- Loading ------------------------------------------------------------------------------

    // Reads the database (see the class comment) and sets _numberOfAllKitchens.
    void LoadDBFromLocal();
    bool IsDBLoaded() const { return _dbLoaded; }
    // Rebuilds the keyword table for the current language.
    void ScanForKeywords();
    // Rebuilds the kitchen records from the database.
    void PrepareKitchenStructs();

    // Replaces the database with `kitchens` (an array as in the class comment) and rebuilds the
    // table and the records; the opened lists stay.
    void SetKitchensArray(nlohmann::json kitchens);

    // A short form for tests of the play screen: one component per entry with its keyword (upper
    // case, current language), its level, its picture and its kitchen index; kitchens are named
    // "kitchen_<index>" and components by their lower-case keyword.
    struct Component {
        std::string keyword;
        int level = 0;
        Picture picture = 0;
        int kitchen = 0;
    };
    void SetComponents(const std::vector<Component>& components, int numberOfKitchens);

    // The keyword table: one row per component, in kitchen order and component order.
    const std::vector<std::string>& KeywordsList() const { return _keywordsList; }
    const std::vector<std::string>& ComponentsToKeywordsList() const { return _componentsToKeywordsList; }
    const std::vector<int>& LevelsForKeywordsList() const { return _levelsForKeywordsList; }
    const std::vector<int>& ComponentNumberForKeywordsList() const { return _componentNumberForKeywordsList; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int FindKeywordRow(std::string_view word) const;
    Languages CurrentLanguage() const;
    bool PromoBuildActive() const;
    bool ReadCacheFile(nlohmann::json& out);
    bool ReadPackagedFile(nlohmann::json& out);

    loom::Handle<StatePersister> _sp;
    nlohmann::json _kitchensArray = nlohmann::json::array();
    bool _dbLoaded = false;
    bool _dbLoadTried = false;  // a database that cannot be read is not asked for again
    bool sourceSet_ = false;    // this manager feeds the notification schedule's kitchen step
    std::vector<KitchenObject> _kitchenStructs;

    std::vector<std::string> _keywordsList;
    std::vector<std::string> _componentsToKeywordsList;
    std::vector<int> _levelsForKeywordsList;
    std::vector<int> _componentNumberForKeywordsList;

    std::vector<std::string> _openedKitchens;
    std::vector<std::string> _openedComponents;
    std::vector<std::string> _openedLevelNumberComponents;
};
