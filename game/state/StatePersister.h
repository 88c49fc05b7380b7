#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <type_traits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/contracts/testdata/RemoteAvailabilityAbTestData.h"
#include "core/startup/InitializationQueue.h"
#include "core/startup/InitializationQueueConfiguration.h"
#include "core/startup/InitializationStatus.h"
#include "core/system/Event.h"
#include "engine/render/ShapeRasterizer.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"
#include "game/content/TvConstants.h"

class AdvertisingAbTestData;
class ZvAbTestData;
namespace Modules::Advertising {
class DefaultAdvertisingTestData;
}
namespace Modules::Analytics {
class AdRevenueAbTestData;
}
namespace Modules::General::InAppUpdate {
class InAppUpdateAbTestData;
}

// The one owner of every persisted player value. Every other part of the game reads and writes
// player values only through these properties. Values live in the enciphering preference store
// (one value, MainButtonActivated, in the plain store); global keys are used as they stand,
// per-language keys are the current language's name followed by the key.
//
// Every write goes through to the store at once and marks the store dirty; the store reaches the
// disk through SaveData: after CurrentLevel, CurrentDailyPuzzleDayNumber or
// LastPassedDailyPuzzleNumber is set, when FirstStart is set, when the application pauses, and
// kAutoSaveDelaySeconds after any change to the store (coins, found words, hints, a claimed
// reward, whoever wrote it), so that a kill or a crash loses at most that much of the play.
//
// A persistent scene component: created with the boot scene, kept across scene loads and written
// into Toolbox::statePersister when created. The class is spread over several sources: the stored
// values (StatePersister.cpp), the level saves and used-words history (StatePersisterLevelSaves.cpp);
// further parts of the object's life add their own.
namespace loom {
class EventSystem;
}
class ShareCallbackReciever;
class GameSession;

class StatePersister : public loom::Component {
public:
    using Languages = TvConstants::Languages;
    using ColorSchemeSetting = TvConstants::ColorSchemeSetting;

    StatePersister();
    ~StatePersister() override;

    // "Now" of the local dates of the state: the engine's wall clock.
    std::chrono::system_clock::time_point Now() const;
    // Local day of the year (1 to 366) of `time`.
    static int LocalDayOfYear(std::chrono::system_clock::time_point time);

    // ---- Persisted values ---------------------------------------------------------------------

    // Per language. Reads the stored level, mapped into 500..999 once it passes the end of the
    // crossword list (see numberOfCrosswordsLevels). Setting flushes, then raises
    // OnLevelNumberUpdate when the value differs from the stored one.
    int CurrentLevel() const;
    void SetCurrentLevel(int value);
    int CurrentDailyPuzzleDayNumber() const;  // per language; setting flushes
    void SetCurrentDailyPuzzleDayNumber(int value);
    int LastPassedDailyPuzzleNumber() const;  // per language, -1 for none; setting flushes
    void SetLastPassedDailyPuzzleNumber(int value);

    int AllCoins() const;
    void SetAllCoins(int value);  // the stored value as it stands: loading and tests; no event
    // The coin balance's one owner: every credit and every price goes through these two, which write
    // AllCoins and raise OnCoinsChanged once with the new balance and the change. A credit stops at
    // the largest int; a price takes what the balance holds, never more; a non-positive amount does
    // nothing. SpendCoins answers what was taken.
    void AddCoins(int amount);
    int SpendCoins(int amount);
    int Hints() const;
    void SetHints(int value);
    int SpecialHints() const;
    void SetSpecialHints(int value);
    int ExtraboxCoins() const;
    void SetExtraboxCoins(int value);
    bool TutorialFinished() const;
    void SetTutorialFinished(bool value);
    bool FirstStart() const;
    void SetFirstStart(bool value);  // no dirty mark of its own; then SaveData
    int FirstStartDay() const;       // today's local day of the year while nothing is stored
    void SetFirstStartDay(int value);
    int SessionCounter() const;
    void SetSessionCounter(int value);
    int MatchesCount() const;
    void SetMatchesCount(int value);
    bool SoundEnabled() const;  // the cache, loaded by LoadCaches and kept by the setter
    void SetSoundEnabled(bool value);
    bool MusicEnabled() const;
    void SetMusicEnabled(bool value);
    bool NotificationsEnabledByUser() const;
    void SetNotificationsEnabledByUser(bool value);
    bool NotifsEnabled() const;
    void SetNotifsEnabled(bool value);
    ColorSchemeSetting ColorChemeSetting() const;
    void SetColorChemeSetting(ColorSchemeSetting value);  // always raises OnNeedToChangeColorScheme
    bool NotificationPermissionAsked() const;
    void SetNotificationPermissionAsked(bool value);
    bool GDPRShowed() const;
    void SetGDPRShowed(bool value);
    bool KitchenTutorialShowed() const;
    void SetKitchenTutorialShowed(bool value);
    bool ExtraFirstTimeShowd() const;
    void SetExtraFirstTimeShowd(bool value);
    bool ExtraCoinsVideoViewed() const;
    void SetExtraCoinsVideoViewed(bool value);
    int GamesToChest() const;
    void SetGamesToChest(int value);
    int BurgersCooked() const;
    void SetBurgersCooked(int value);
    int ExtraBoxesFilled() const;
    void SetExtraBoxesFilled(int value);
    int HintsUsed() const;
    void SetHintsUsed(int value);
    int SuperHintsUsed() const;
    void SetSuperHintsUsed(int value);
    int DaysPlayedARow() const;
    void SetDaysPlayedARow(int value);
    int KitchenSharedDayNumber() const;
    void SetKitchenSharedDayNumber(int value);
    int DailyBonusLastDayClaimed() const;
    void SetDailyBonusLastDayClaimed(int value);
    int CookButtonPressedNumber() const;
    void SetCookButtonPressedNumber(int value);
    bool RateUsAchieved() const;
    void SetRateUsAchieved(bool value);
    bool MainButtonActivated() const;  // plain store; no dirty mark, no flush
    void SetMainButtonActivated(bool value);

    int AllScore() const;
    void SetAllScore(int value);
    int LevelsVersion() const;
    void SetLevelsVersion(int value);
    bool FBLoginAchieved() const;
    void SetFBLoginAchieved(bool value);
    int ReviewAskedThisYear() const;
    void SetReviewAskedThisYear(int value);
    int LastDaySublevelsFetched() const;
    void SetLastDaySublevelsFetched(int value);

    // ---- Language -----------------------------------------------------------------------------

    std::string LanguageStr() const;  // name of currentLanguage
    int LanguageIndex() const;
    void SetLanguageIndex(int value);  // changes only the field
    // The current language's name followed by `key`.
    std::string LanguageKey(std::string_view key) const;

    // ---- Store --------------------------------------------------------------------------------

    // The flush: when dirty, stores the language name under "TvLanguage", saves the store to disk
    // and clears the dirty flag; otherwise does nothing.
    void SaveData();
    bool IsDirty() const { return _dirty; }
    // Unscaled seconds from the first unsaved change to the save that carries it (changes made
    // meanwhile go with it); after a failed save the next try waits kAutoSaveRetrySeconds.
    static constexpr double kAutoSaveDelaySeconds = 0.5;
    static constexpr double kAutoSaveRetrySeconds = 5.0;

    // Loads the caches of the stored values from the store (done once at start).
    void LoadCaches();

    // ---- Local notifications (StatePersisterNotifications.cpp) --------------------------------

    // The system allows posting notifications.
    static bool NotificationsEnabledInSystem();
    // Asks the system for the permission and stores the answer as NotificationsEnabledByUser, then
    // hands it to `answered` (when given) as the system gives it: at once or later.
    void AskForNotificationsPermission(std::function<void(bool allowed)> answered = {});
    // Schedules the return, daily and kitchen notifications (nothing without both permissions).
    void SetLocalNotifications();

    void NeedToUpdateCoinsNumber();
    int GetDailyReward(int day) const;

    // ---- Life of the object (StatePersisterLifecycle.cpp) -------------------------------------

    // Makes `lang` the content language (and the interface language), stores it, refills the
    // used-words caches and raises OnLanguageChanged.
    void ChangeLanguageTo(Languages lang);
    // Switches the word lists and the crossword content to currentLanguage.
    void ChangeWordsDBLanguage();
    // Light or Dark: the setting itself, or for Auto the local hour (Dark from 21:00 to 08:59).
    ColorSchemeSetting GetCurrentColorScheme() const;
    // The scheme of the locator's state object is Light.
    static bool IsLightScheme();
    // The language of the locator's state object; English without one.
    static Languages PlayerLanguage();
    // Advances the daily puzzle day number and the days-in-a-row streak on a new local day, resets
    // them on a missed day, a date set back or an unsolved previous puzzle.
    void CheckAndUpdateDailyPuzzleDayCounter();
    // Clears every stored value but the sound, music and notification switches, then shows the
    // start scene.
    void ResetProgress();
    bool TouchesEnabled() const;
    void SetTouchesEnabled(bool value);
    void UpdateEventSystem();
    void ShowRateUs(bool urlOnly);
    void OnPersonalDataDeleteDetect();

    // The managers the reset reaches live above this layer; they install these when they start.
    struct ResetHooks {
        std::function<void()> recreateAllMissions;                // missions, with clearing
        std::function<void()> loadOpenedKitchensAndComponents;    // kitchens reload their lists
        std::function<void(std::string_view scene)> switchScene;  // first-start false
    };
    static inline ResetHooks resetHooks;

    // The device's system language as an English name ("Russian", ...); Os::SystemLanguage unless set.
    using SystemLanguageSource = std::function<std::string()>;
    void SetSystemLanguageSource(SystemLanguageSource source) { systemLanguage_ = std::move(source); }
    // Seconds of scaled game time between two passes of the colour routine.
    static constexpr float kColorSchemeCheckPeriod = 5.0f;

    // ---- Sharing (StatePersisterSharing.cpp) --------------------------------------------------

    using ShareCallback = std::function<void(bool finished)>;
    static constexpr std::string_view kLastSharingTimer = "LastSharingTimer";
    static constexpr std::string_view kShareChooserTitle = "Select App To Share With";

    // Shares the text with the picture file and reports the end of the share once through the
    // callback (a later share replaces a callback still waiting). A share that cannot be opened
    // reports false at once.
    void Share(const std::string& shareText, ShareCallback callback);
    template <class F>
        requires std::is_invocable_v<F, bool>
    void Share(const std::string& shareText, F&& callback) {
        Share(shareText, ShareCallback(std::forward<F>(callback)));
    }
    // Shares the text with a capture of the screen, or with the picture file. False when the share
    // could not be opened (then the sharing timestamp is not stamped).
    bool Share(const std::string& shareText, bool attachScreenshot);
    void ShareAskFriends();
    // The picture file shared with texts: the data folder's "icon.jpg".
    static std::filesystem::path SharePicturePath();
    // Whether the platform's share sheet takes the focus while it is in front (the end of a share is
    // then noticed when the focus comes back). The desktop share completes at once: false.
    void SetShareSheetTakesFocus(bool value) { shareSheetTakesFocus_ = value; }

    std::shared_ptr<const loom::AlphaImage> _imageToShare;  // picture shared with texts
    loom::Handle<ShareCallbackReciever> _shareCallbackReciever;

    // ---- Service start-up (StatePersisterServices.cpp) ----------------------------------------

    using ServicesCallback = std::function<void()>;
    static constexpr std::string_view kProjectName = "tavolin";
    // Seconds a queued service may take to answer before the game starts without it.
    static constexpr double kDefaultServiceStartTimeoutSeconds = 10.0;

    // First call: keeps both callbacks and starts the service layer (InitializeServices with the
    // project name). Any later call only calls its onInitialised at once. onInitialised is called
    // exactly once: when the queue completes, or when it stops on an error or a service does not
    // answer in time (then the game goes on with the missing services absent).
    void InitServices(ServicesCallback onInitialised, ServicesCallback onAdvertisingIdentifierServiceInitialised = nullptr);
    // Registers the settings records and runs the start-up queue with its configuration asset.
    void InitializeServices(const std::string& projectName);
    bool ServicesInitialisationIsComplete() const { return _servicesInitialisationIsComplete; }
    // The A/B test data of the service layer: each created on first read and kept; the A/B service
    // fills them in place.
    const std::shared_ptr<Modules::Advertising::DefaultAdvertisingTestData>& advertisingAbTestData();
    const std::shared_ptr<Modules::General::Abstraction::RemoteAvailabilityAbTestData>& remoteAvailabilityAbTestData();
    const std::shared_ptr<Modules::General::InAppUpdate::InAppUpdateAbTestData>& inAppUpdateAbTestData();
    // Starts with the country groups of the CountriesGroupsSettings asset.
    const std::shared_ptr<Modules::Analytics::AdRevenueAbTestData>& adRevenueAbTestData();
    const std::shared_ptr<ZvAbTestData>& remoteSettings();

    void SetServiceStartTimeout(double seconds) { serviceStartTimeoutSeconds_ = seconds; }
    double ServiceStartTimeout() const { return serviceStartTimeoutSeconds_; }
    // The queue to run (the process-wide one unless set) and its configuration (the settings asset
    // unless set).
    void SetInitializationQueue(Modules::General::InitializationQueue* queue) { queue_ = queue; }
    void SetQueueConfiguration(std::optional<Modules::General::InitializationQueueConfiguration> configuration);

    // Settings records of the layers above this one (analytics back-ends, advertising networks and
    // placements, A/B test data) and the ad facade: installed by the application that links them.
    static inline std::function<void(StatePersister& sp, const std::string& projectName)> registerServiceSettings;
    static inline std::function<void()> initializeAdsFacade;

    // ---- Constant game settings ---------------------------------------------------------------

    static constexpr int StartCoinsNumber() { return TvConstants::kStartCoinsDefaultValue; }
    static constexpr int HintPrice() { return TvConstants::kHintPriceDefaultValue; }
    static constexpr int HintSuperPrice() { return TvConstants::kHintSuperPriceDefaultValue; }
    static constexpr int ShareReward() { return TvConstants::kShareRewardDefaultValue; }
    static constexpr int MinSharingPeriod() { return TvConstants::kMinSharingPeriodDefaultValue; }
    static constexpr int VideoReward() { return TvConstants::kVideoRewardDefaultValue; }
    static constexpr int VideoExtraWordsReward() { return TvConstants::kVideoExtraWordsDefaultValue; }
    static constexpr int BonusCoinsForFullExtrabox() { return TvConstants::kBonusCoinsForFullExtraboxDefaultValue; }
    static constexpr int MaxCoinsInExtrabox() { return TvConstants::kMaxCoinsInExtraboxDefaultValue; }
    static constexpr int GamesToFillChest() { return TvConstants::kGamesToFillChestDefaultValue; }
    static constexpr int GameChestAmmount() { return TvConstants::kGameChestAmmountDefaultValue; }
    static constexpr int PriceForKitchenHint() { return TvConstants::kPriceForKitchenHintDefaultValue; }
    static constexpr int CoinsPerDay() { return TvConstants::kCoinsPerDayDefaultValue; }
    static constexpr float BonusCoinsFactor() { return TvConstants::kBonusCoinsFactorDefaultValue; }
    static constexpr float BonusCoinsInCrossword() { return 0.1f; }
    static constexpr float TimeX2() { return TvConstants::kTimeToX2DefaultValue; }
    static constexpr int StartDarkTime() { return TvConstants::kStartDarkTimeDefaultValue; }
    static constexpr int EndDarkTime() { return TvConstants::kEndDarkTimeDefaultValue; }
    static constexpr int DaysToCompliteMission() { return TvConstants::kDaysPlayedForMissionDefaultValue; }
    static constexpr int FillUpExtraBoxTargetAddition() { return TvConstants::kFillUpExtraAdditionDefaultValue; }
    static constexpr int CookBurgersTargetAddition() { return TvConstants::kCookBurgersAdditionDefaultValue; }
    static constexpr int ReachLevelTargetAddition() { return TvConstants::kReachLevelsAdditionDefaultValue; }
    static constexpr int UseHintsTargetAddition() { return TvConstants::kUseHintsAdditionDefaultValue; }
    static constexpr int LevelToAskNotificationPermission() {
        return TvConstants::kGameNumberToShowNotificatonsRequestDefaultValue;
    }
    static std::vector<int> DailyPuzzleRewards();   // a new copy each time
    static std::vector<int> MissionsRewardHints();  // a new copy each time
    static constexpr std::string_view SupportEmail() { return TvConstants::kSupportEmailDefaultValue; }
    static constexpr std::string_view PrivacyURL() { return TvConstants::kPrivacyURLDefaultValue; }
    static constexpr std::string_view TermsURL() { return TvConstants::kTermsURLDefaultValue; }
    static constexpr std::string_view AndroidReviewURL() { return "https://tavolin.example/store"; }

    // ---- Level saves (per language) -----------------------------------------------------------

    void SaveLevelDataCrosswords(int levelIndexInDB, int sublevel, Languages language);
    int LoadLevelDataCrosswords(Languages language, int& sublevel) const;
    bool IfCrosswordLevelSaved(Languages language) const;

    void SaveDailyLevelData(const std::vector<std::string>& words, const std::vector<char32_t>& bonesOnGamefield,
                            Languages language);
    bool LoadDailyLevelData(Languages language, std::vector<std::string>& words,
                            std::vector<char32_t>& bonesOnGamefield) const;
    bool IfDailyLevelSaved(Languages language) const;

    void SaveSolvedWords(const std::vector<std::string>& words);
    void SaveSolvedWords(const std::vector<std::string>& words, Languages language, bool daily);
    void SaveExtraWords(const std::vector<std::string>& words);
    void SaveExtraWords(int levelIndex, const std::vector<std::string>& words, Languages language, bool daily);
    std::vector<std::string> LoadSolvedWords() const;
    std::vector<std::string> LoadSolvedWords(int levelIndex, Languages language, bool daily) const;
    std::vector<std::string> LoadExtraWords() const;
    std::vector<std::string> LoadExtraWords(int levelIndex, Languages language, bool daily) const;

    void SaveHintCrossword(int frameIndex);
    void SaveHintsDailyLevel(int wordIndex, int charIndex);
    void SaveBonusCoinsDailyLevel(int wordIndex, int charIndex);
    // The stored lists; nothing (not an empty list) when none is stored.
    std::optional<std::vector<int>> RestoreHintsCrossword() const;
    std::optional<std::vector<int>> RestoreHintsDailyLevel(int wordIndex) const;
    std::optional<std::vector<int>> RestoreBonusCoinsDailyLevel(int wordIndex, bool skipAlreadyHinted) const;

    void RemoveLevelData(Languages language, bool daily);
    void RemoveLevelData();
    void RemoveDailyPuzzleLevelData();

    // ---- Used-words history (per language) ----------------------------------------------------

    void AddUsedWordsAndCharsForLevel(const std::vector<std::string>& words, const std::vector<char32_t>& chars);
    std::vector<std::string> GetUsedWords() const;
    std::vector<char32_t> GetUsedChars() const;
    // The letters history as stored: one list per remembered level, oldest first.
    std::vector<std::vector<char32_t>> GetUsedCharsByLevel() const;
    void UpdateUsedWordsAndCharsCache();

    static std::string IntListToString(const std::vector<int>& list);
    static std::vector<int> stringToIntList(std::string_view text);

    // ---- Static change events (handlers may be added and removed from any thread) --------------

    using ChangeEvent = Modules::General::Event<void()>;
    static inline ChangeEvent OnNeedToChangeColorScheme;
    static inline ChangeEvent OnLanguageChanged;
    static inline ChangeEvent OnDayChanged;
    static inline ChangeEvent OnNeedToUpdateCoinsNumber;
    static inline ChangeEvent OnLevelNumberUpdate;
    // Raised by AddCoins and SpendCoins: the new balance and the change (negative for a price).
    static inline Modules::General::Event<void(int balance, int change)> OnCoinsChanged;

    // ---- Run-time values (not stored) ----------------------------------------------------------

    // What the game knows only while it runs (GameSession.h): made with this object, so it starts
    // afresh with every start of the process.
    GameSession& Session() const { return *session_; }

    ColorSchemeSetting _lastColorScheme = ColorSchemeSetting::Auto;  // the effective scheme last announced
    Languages currentLanguage = Languages::en;  // the content language (stored as "TvLanguage" by SaveData)

    // Caches of stored values.
    std::vector<int> DailyPuzzleRewardsCache;
    std::vector<std::string> UsedWordsCache;
    std::vector<char32_t> UsedCharsCache;
    loom::EventSystem* curEventSystem = nullptr;  // the active scene's input event system

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;  // the first frame
    void Update() override;  // the save soon after a change
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    bool _dirty = false;
    bool _soundEnabledCache = true;
    ColorSchemeSetting _colorSchemeSettingCache = ColorSchemeSetting::Auto;
    int _startDarkTimeCache = TvConstants::kStartDarkTimeDefaultValue;
    int _endDarkTimeCache = TvConstants::kEndDarkTimeDefaultValue;

private:
    // Typed access to the enciphering store; setters mark the store dirty.
    int GetInt(const std::string& key, int defaultValue) const;
    void SetInt(const std::string& key, int value);
    bool GetBool(const std::string& key, bool defaultValue) const;
    void SetBool(const std::string& key, bool value);
    std::string GetText(const std::string& key) const;
    void SetText(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);

    void AddToIntList(const std::string& key, int index);
    std::optional<std::vector<int>> RestoreIntList(const std::string& key) const;

    void ChooseLanguage();
    loom::Routine ColorSchemeRoutine();

    void OnSharingComplete(bool finished);
    void StopListeningForShareEnd();
    bool WriteSharePicture(const std::filesystem::path& path) const;

    void OnServicePreInit(const Modules::General::Object& service);
    void OnServicePostInit();
    void InitializationQueue_OnError(const Modules::General::Object& module, Modules::General::InitializationStatus status);
    void InitializationQueue_OnComplete();
    void FinishServicesBoot();
    loom::Routine ServiceStartWatch();

    bool _servicesInitialised = false;
    ServicesCallback _onServicesInitialised;
    ServicesCallback _onAdvertisingIdentifierServiceInitialised;
    bool _advertisingIdentifierServiceInitialisationStarted = false;
    bool _servicesInitialisationIsComplete = false;
    std::shared_ptr<Modules::Advertising::DefaultAdvertisingTestData> advertisingAbTestData_;
    std::shared_ptr<Modules::General::Abstraction::RemoteAvailabilityAbTestData> remoteAvailabilityAbTestData_;
    std::shared_ptr<Modules::General::InAppUpdate::InAppUpdateAbTestData> inAppUpdateAbTestData_;
    std::shared_ptr<Modules::Analytics::AdRevenueAbTestData> adRevenueAbTestData_;
    std::shared_ptr<ZvAbTestData> remoteSettings_;
    Modules::General::InitializationQueue* queue_ = nullptr;
    std::shared_ptr<Modules::General::InitializationQueueConfiguration> queueConfiguration_;
    bool queueConfigurationSet_ = false;
    double serviceStartTimeoutSeconds_ = kDefaultServiceStartTimeoutSeconds;
    double serviceStartedAt_ = 0;
    std::string serviceStarting_;

    ShareCallback pendingShareCallback_;
    bool listeningForShareEnd_ = false;
    bool shareSheetTakesFocus_ = false;

    std::optional<double> unsavedSince_;  // unscaled time the pending save is counted from
    SystemLanguageSource systemLanguage_;
    std::uint64_t sceneChangedToken_ = 0;
    std::unique_ptr<GameSession> session_;
};
