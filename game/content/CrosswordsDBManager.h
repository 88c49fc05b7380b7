#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"
#include "game/content/TvConstants.h"

class StatePersister;

// The crossword levels of the current language, from the text asset "Levels/crosswords-" +
// language: a JSON array whose element 0 is no level and element n is level n; a level is an
// array whose element 0 is no sublevel and elements 1.. are alternative crosswords; a sublevel is
// {"words": [...], "positions": [[cell, ...], ...], "coins": [cell, ...], "keyword": "..."} with
// cells 0 to 99 of the 10 by 10 grid ("coins" and "keyword" optional).
//
// A scene component kept across scene loads and registered as Toolbox::crosswordsDbManager when
// it wakes; it loads the state
// object's language when it starts and again on ChangeLanguage. While a load runs the state
// object's numberOfCrosswordsLevels reads 1000, then the number of levels; startCrosswordsLoaded
// is raised by the first good load.
//
// The asset is checked as it loads: a sublevel whose words and cells do not agree (a word of 2 to 7
// letters for every cell list, a cell for every letter, cells 0 to 99, crossing words on the same
// letter) is dropped, and a level left without a sublevel keeps its number and plays the crosswords
// of the playable level before it (the first playable one when there is none before), each with a
// log line: level numbers never move. An asset that is missing, is not JSON
// or holds no level gives an error line naming it; the crosswords held before stay, and the
// loaded flag is not raised. Main thread only.
class CrosswordsDBManager : public loom::Component {
public:
    using Languages = TvConstants::Languages;

    static constexpr int kCellsCount = 100;
    static constexpr int kLevelsWhileLoading = 1000;

    // Resource path prefix of the crossword asset.
    std::string _dbFilenamePrefix = "Levels/crosswords-";

    CrosswordsDBManager();
    ~CrosswordsDBManager() override;

    // The words of crossword `sublevel` of level `index`, with the cells of each word's letters and
    // the coin cells. A sublevel outside 1 to (count - 1) of the level is replaced by one drawn
    // uniformly from that range. A level index outside the series gives no words (and a log line).
    std::vector<std::string> GetCrossword(int index, int sublevel, std::vector<std::vector<int>>& wordPositions,
                                          std::vector<int>& coinPositions, std::optional<std::string>& keyword);
    // The number of sublevels of level `levelIndex`; 0 outside the database.
    int GetSublevelsQuantity(int levelIndex) const;
    // The number of crossword levels (0 while none is loaded).
    int GetCrosswordsQuantity() const;
    // A level of the series for a saved or counted level number: the number itself when it is one,
    // else (a saved level beyond a shorter series after a content update) the series taken round
    // again from level 1, with a log line. Unchanged while nothing is loaded.
    int PlayableIndex(int index) const;
    // A sublevel drawn uniformly from 1 to GetSublevelsQuantity(levelIndex); 0 when there is none.
    int GetBestSubIndex(int levelIndex) const;

    // Loads `lang` unless its crosswords are held (or being loaded already); a load of another
    // language still running is stopped first.
    void ChangeLanguage(Languages lang);
    // The loading routine: numberOfCrosswordsLevels 1000, an asynchronous load of the asset, then
    // the parse and check in one frame.
    loom::Routine LoadDB();

    bool IsLoading() const;
    Languages CurrentLanguage() const { return _currentLang; }
    // The language of the crosswords held (nothing before the first good load); a failed load
    // leaves it as it was.
    std::optional<Languages> HeldLanguage() const { return heldLang_; }
    // The checked database as held.
    const nlohmann::json& MainDB() const { return _mainDB; }

    // Checks a parsed crossword asset in place (see the class comment). Returns the number of
    // levels kept; `source` names the asset in the log lines.
    static int CheckDatabase(nlohmann::json& database, const std::string& source);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Follows StatePersister::OnLanguageChanged: loads the state object's currentLanguage.
    void FollowLanguage();
    void LoadLanguage(Languages lang);

    nlohmann::json _mainDB = nlohmann::json::array();
    Languages _currentLang = Languages::en;
    loom::Handle<StatePersister> _sp;

    std::optional<Languages> heldLang_;  // language of the database held
    loom::RoutineRef loading_;
    Languages loadingLang_ = Languages::en;
};
