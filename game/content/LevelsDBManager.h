#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/Component.h"
#include "game/content/TvConstants.h"

// One daily template, as GetDailyLevelData reads it.
struct LevelData {
    // The length of each word of the daily level, in order; the largest is the main word's.
    std::vector<std::int32_t> wordsLenths;
    int lexxDiffMin = 0;
    int lexxDiffMax = 0;
    // Language name to a fixed word set (upper case) that replaces generation in that language;
    // absent when the template has none.
    std::optional<std::map<std::string, std::vector<std::string>>> fixedlevel;
    // Language name to the template's keyword (upper case).
    std::map<std::string, std::string> keywords;
    // Probability per letter that a letter of a daily word carries a bonus coin.
    float bonusCoinsFactor = TvConstants::kBonusCoinsFactorDefaultValue;
};

// The daily-puzzle templates, the same for every language: the packaged text asset "Levels/levels"
// (a JSON array of template objects), or the data-folder file "levelscache.json" in its place when
// present, which holds the same array in the tagged byte form of TaggedJson. A replacement file
// that cannot be read, or holds no usable template, counts as absent: a log line, and the
// packaged templates are used.
//
// Template object: "words" (array of word lengths, 2 to 7), "diffmin", "diffmax" (integers),
// optional "fixedlevel" (language name to an array of words), "keywords" (language name to a word)
// and "bonuscoinsfactor" (number). A template whose "words" is missing, empty or holds anything but
// lengths of 2 to 7 letters, or more than kMaxTemplateWords of them, is dropped at load with a log
// line. A language's fixed words that cannot be played (more than kMaxTemplateWords words, a word
// outside 2 to 7 letters, a word that cannot be spelled from the letters of the longest, which make
// the circle) are dropped from the template, which the generator then makes. Past ten such lines a
// load logs one line with the count of the rest.
//
// A scene component kept across scene loads: on its first frame it registers as
// Toolbox::levelsDBManager, loads and raises startLevelsLoaded on the state object (not when no
// template could be loaded: the error line names the asset). Main thread only.
class LevelsDBManager : public loom::Component {
public:
    using Languages = TvConstants::Languages;

    // At most this many words in a daily level: the work of the generator grows with it.
    static constexpr int kMaxTemplateWords = 16;
    static constexpr std::string_view kLevelPropertyWordsLength = "words";
    static constexpr std::string_view kLevelPropertyFixedWords = "fixedlevel";
    static constexpr std::string_view kLevelPropertyKeywords = "keywords";
    static constexpr std::string_view kLevelPropertyBonusCoinsFactor = "bonuscoinsfactor";

    // The packaged template asset (loaded as the resource without ".json").
    std::string _localDbFilename = "Levels/levels.json";
    // Name of the replacement file in the application's data folder.
    std::string _localCacheFilename = "levelscache.json";
    // Number of templates loaded.
    int numberOfLevels = 0;

    LevelsDBManager();
    ~LevelsDBManager() override;

    // The template at levelIndex limited to 0 .. numberOfLevels - 1. Words and keywords are
    // upper-cased in the rules of the language that names them. With no template loaded: an empty
    // record (no word lengths) and a log line.
    LevelData GetDailyLevelData(int levelIndex) const;

    // Loads the replacement file when present and readable, else the packaged asset; sets
    // numberOfLevels and raises startLevelsLoaded.
    void LoadDBFromLocal();
    // The packaged templates: true when at least one usable template was read.
    bool LoadLocalDBFileFromResource();
    // The text of the packaged text asset at path with every ".json" removed; nothing when absent.
    static std::optional<std::string> LoadResourceTextfile(std::string_view path);

    // Drops the unusable templates of a parsed array (see the class comment) and returns how many
    // are kept; `source` names the file in the log lines.
    static int CheckTemplates(nlohmann::json& templates, const std::string& source);

    const nlohmann::json& LevelsArray() const { return _levelsArray; }

protected:
    void Awake() override;
    void Start() override;

private:
    nlohmann::json _levelsArray = nlohmann::json::array();
};
