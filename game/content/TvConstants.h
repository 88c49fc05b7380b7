#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The game's fixed values: the enumerations every screen shares, word-size bounds, vowel sets,
// default amounts and times, report-event and clock-timestamp names, popup timings, and a few
// formatting helpers (time texts, plural forms of "hint" and "coins").
class TvConstants {
public:
    TvConstants() = delete;

    // ---- Enumerations -------------------------------------------------------------------------

    enum class GameState : std::int32_t {
        StartScene = 0,
        WaitingTurn = 1,
        AnimatingTutorialHand = 2,
        SelectingBones = 3,
        CheckingTouchResult = 4,
        Won = 5,
        TutorialKitchen = 6,
    };

    enum class StartSceneViewState : std::int32_t {
        Undefined = 0,
        Daily = 1,
        Missions = 2,
        Home = 3,
        Kitchen = 4,
    };

    enum class KitchenTutorialState : std::int32_t {
        NoTutorial = 0,
        ShowingBackButton = 1,
        ShowingKitchenButton = 2,
        ShowingKitchenCookButton = 3,
        ShowingHomeButton = 4,
        ShowingPlayButton = 5,
    };

    enum class TutorialStep : std::int32_t {
        FirstStartPlayButtonOnly = 0,
        TutorialEnded = 1,
    };

    enum class ColorSchemeSetting : std::int32_t {
        Light = 0,
        Dark = 1,
        Auto = 2,
    };

    // Content languages. The member name (two lower-case letters) is the language name used in
    // content paths, per-language storage keys and the daily templates.
    enum class Languages : std::int32_t {
        en = 0,
        ru = 1,
        es = 2,
        it = 3,
        pt = 4,
        de = 5,
        fr = 6,
        tr = 7,
        nl = 8,
        sv = 9,
    };

    static constexpr int kLanguagesCount = 10;

    // The member name of a language ("en" ... "sv"); the number itself for a value outside the
    // enumeration, as the name of an undeclared enumeration value reads.
    static std::string LanguageName(Languages language);
    // The state's name as the log lines write it ("ShowingKitchenButton").
    static const char* KitchenTutorialStateName(KitchenTutorialState state);
    // The language whose member name equals `name` exactly (case-sensitive), or nothing.
    static std::optional<Languages> LanguageFromName(std::string_view name);

    // ---- Words and letters --------------------------------------------------------------------

    static constexpr int kMinWordSize = 2;
    static constexpr int kMaxWordSize = 7;
    static constexpr int kMaxNumberOfLevelsWithUsedWordsSave = 10;

    // Vowels of the Latin and Cyrillic alphabets (upper case), used by the letter circle.
    static constexpr std::array<char32_t, 16> kGlasn{
        U'A', U'E', U'I', U'O', U'U', U'Y', U'\u0410', U'\u0415',
        U'\u0401', U'\u0418', U'\u041E', U'\u0423', U'\u042B', U'\u042D', U'\u042E', U'\u042F',
    };
    // Whether the letter circle colours an upper-case letter of `language` as a vowel: kGlasn, with
    // the umlauts of German, the Å, Ä and Ö of Swedish, and for Turkish its eight vowels (its Y is a
    // consonant).
    static bool IsVowel(char32_t upper, Languages language);
    // Vowels the daily generator may add for every language but Russian.
    static constexpr std::array<char32_t, 5> kGlasnEN{U'A', U'E', U'I', U'O', U'U'};
    // Vowels the daily generator may add for Russian.
    static constexpr std::array<char32_t, 7> kGlasnRU{
        U'\u0410', U'\u0415', U'\u0418', U'\u041E', U'\u0423', U'\u042E', U'\u042F',
    };

    static constexpr float kScale6Bones = 0.9f;
    static constexpr float kScale7Bones = 0.9f;

    // ---- Default amounts and times ------------------------------------------------------------

    static constexpr int kStartCoinsDefaultValue = 200;
    static constexpr int kMinSharingPeriodDefaultValue = 28800;
    static constexpr int kHintPriceDefaultValue = 50;
    static constexpr int kHintSuperPriceDefaultValue = 100;
    static constexpr int kShareRewardDefaultValue = 20;
    static constexpr int kVideoExtraWordsDefaultValue = 25;
    static constexpr float kBonusCoinsFactorDefaultValue = 0.1f;
    static constexpr int kStartDarkTimeDefaultValue = 21;
    static constexpr int kEndDarkTimeDefaultValue = 8;
    static constexpr int kDaysPlayedForMissionDefaultValue = 7;
    static constexpr int kGamesToFillChestDefaultValue = 15;
    static constexpr int kGameChestAmmountDefaultValue = 25;
    static constexpr std::array<int, 10> kDailyPuzzleRewardsDefaultValue{10, 20, 30, 40, 50, 60, 70, 80, 90, 90};
    static constexpr int kFillUpExtraAdditionDefaultValue = 10;
    static constexpr int kCookBurgersAdditionDefaultValue = 10;
    static constexpr int kReachLevelsAdditionDefaultValue = 50;
    static constexpr int kUseHintsAdditionDefaultValue = 50;
    static constexpr int kMaxCoinsInExtraboxDefaultValue = 50;
    static constexpr int kBonusCoinsForFullExtraboxDefaultValue = 10;
    static constexpr int kPriceForKitchenHintDefaultValue = 20;
    static constexpr int kCoinsPerDayDefaultValue = 200;
    static constexpr std::array<int, 7> kMissionRewardsHintsDefaultValue{10, 10, 10, 10, 10, 10, 10};
    static constexpr int kGameNumberToShowNotificatonsRequestDefaultValue = 5;
    static constexpr int kVideoRewardDefaultValue = 25;
    static constexpr float kTimeToX2DefaultValue = 3.0f;
    static constexpr std::string_view kSupportEmailDefaultValue = "support@tavolin.example";
    static constexpr std::string_view kPrivacyURLDefaultValue = "https://tavolin.example/privacy";
    static constexpr std::string_view kTermsURLDefaultValue = "https://tavolin.example/terms";

    // ---- Names --------------------------------------------------------------------------------

    static constexpr std::string_view kAnaliticsLevelStarted = "LevelStarted";
    static constexpr std::string_view kAnaliticsLevelFinished = "LevelFinished";
    static constexpr std::string_view kAnaliticsHintUsed = "HintUsed";
    static constexpr std::string_view kAnaliticsLevelDailyStarted = "LevelDailyStarted";
    static constexpr std::string_view kAnaliticsLevelDailyFinished = "LevelDailyFinished";
    static constexpr std::string_view kMainButtonActivated = "MainButtonActivated";
    static constexpr std::string_view kTMLastSharingKey = "LastSharingTimer";
    static constexpr std::string_view kTMKitchenCookStartedKey = "KitchenCookStartedTimer";
    static constexpr std::string_view kTMCheckSubcriptionLastTimeKey = "TMCheckSubcriptionLastTime";
    static constexpr std::string_view kTMDailyQuestSolvedLastTimeKey = "TMDailyQuestSolvedLastTime";

    // Popup animation timings, in seconds.
    static constexpr float UIAppearAnimSpeed = 1.0f;
    static constexpr float UIHideAnimSpeed = 0.2f;
    static constexpr float UIAppearAnimDelay = 0.25f;

    // ---- Formatting ---------------------------------------------------------------------------

    // "H:MM:SS" (hours not wrapped at 24): 3725 gives "1:02:05".
    static std::string ConvertSecondsToString(int seconds);
    // "MM:SS" of the time within the current hour.
    static std::string ConvertSecondsToStringMinutes(int seconds);

    // The localisation term of the word for hints that fits `num`: "UI/Hint", "UI/Hints" or "UI/Hints5".
    static std::string_view HintsTermForNumber(int num);
    // The term of the word for coins that fits `num`: "UI/coins1" or "UI/coins2".
    static std::string_view CoinsTermForNumber(int num);
    // The translations of those terms in the current interface language.
    static std::string HintsStringForNumber(int num);
    static std::string CoinsStringForNumber(int num);

    // Translates a localisation term. Until the game's localisation installs its lookup, a term
    // translates to itself.
    using TermTranslator = std::string (*)(std::string_view term);
    static void SetTermTranslator(TermTranslator translator);

    // For 0 to 9 the digit glyph of the special font (U+F370 plus the digit), else a space.
    static char32_t GetFontCharForDigit(int digit);

    // The code at `index` of en, ru, be, es, it, pt, de, fr; "en" for an index outside the table.
    static std::string_view GetLangCodeByIndex(int index);

private:
    static std::string Translate(std::string_view term);
};
