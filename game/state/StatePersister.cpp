/*
 * Maps each player property to a key and a default in the preference store, through small typed
 * accessors whose setters mark the object dirty. SaveData turns that mark into a disk write, so a
 * plain setter changes the store at once but not the disk. Per-language properties build their key
 * from currentLanguage at the moment of the call, so the language must be right before they are
 * used. A few values are also cached: LoadCaches has to run before SoundEnabled reflects what was
 * stored. Where a change raises an event, the value is written first, so handlers read the new
 * one.
 */
#include "game/state/StatePersister.h"

#include <algorithm>
#include <ctime>
#include <limits>

#include <fmt/format.h>

#include "engine/os/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/SecurePreferences.h"
#include "engine/runtime/SceneObject.h"
#include "game/state/GameSession.h"
#include "game/state/Toolbox.h"
#include "engine/runtime/Clock.h"

namespace {

// Global keys.
constexpr const char* kCoinsKey = "TvCoins";
constexpr const char* kHintsKey = "TvHints";
constexpr const char* kSpecialHintsKey = "TvSpecialHints";
constexpr const char* kExtraboxCoinsKey = "TvExtraboxCoins";
// These strings are what saved values are found under, so they must stay exactly as spelled: a
// changed key would make the stored value read as its default.
constexpr const char* kTutorialFinishedKey = "TTvutorialFinished";
constexpr const char* kFirstStartKey = "TvFirstStart";
constexpr const char* kFirstStartDayKey = "TvFirstStartDay";
constexpr const char* kSessionCounterKey = "TvSessionCounter";
constexpr const char* kMatchesCountKey = "MatchesCount";
constexpr const char* kSoundEnabledKey = "TvSoundEnabled";
constexpr const char* kMusicEnabledKey = "TvMusicEnabled";
constexpr const char* kNotificationsEnabledByUserKey = "TvNotificationEnabled";
// Differs from the key above by a single letter, yet holds a separate switch.
constexpr const char* kNotifsEnabledKey = "TvNotificationsEnabled";
constexpr const char* kColorSchemeSettingKey = "TvColorSchemeSetting";
constexpr const char* kNotificationPermissionAskedKey = "TvNotificationPermissionAsked";
constexpr const char* kGDPRShowedKey = "TvGDPRShowed";
constexpr const char* kKitchenTutorialShowedKey = "TvKitchenTutorialShowed";
constexpr const char* kExtraFirstTimeShowdKey = "TvExtraFirstTimeShowd";
constexpr const char* kExtraCoinsVideoViewedKey = "TvExtraCoinsVideoViewed";
constexpr const char* kGamesToChestKey = "TvGamesToChest";
constexpr const char* kBurgersCookedKey = "TvBurgersCooked";
constexpr const char* kExtraBoxesFilledKey = "TvExtraBoxFilled";
constexpr const char* kHintsUsedKey = "TvHintsUsed";
constexpr const char* kSuperHintsUsedKey = "TvSuperHintsUsed";
constexpr const char* kDaysPlayedARowKey = "TvDaysPlayedARow";
constexpr const char* kKitchenSharedDayNumberKey = "TvKitchenSharedDayNumber";
constexpr const char* kDailyBonusLastDayClaimedKey = "TvDailyBonusLastDayClaimed";
constexpr const char* kCookButtonPressedKey = "TvCookButtonPressed";
constexpr const char* kRateUsAchievedKey = "TvRateUsAchieved";
constexpr const char* kAllScoreKey = "TvScore";
constexpr const char* kLevelsVersionKey = "TvLevelsVersion";
constexpr const char* kFBLoginAchievedKey = "TvFBLoginAchieved";
constexpr const char* kReviewAskedThisYearKey = "TvReviewAskedThisYear";
constexpr const char* kLastDaySublevelsFetchedKey = "TvLastDateSublevelsFetched";
constexpr const char* kLanguageKey = "TvLanguage";

// Per-language keys (the language name goes in front).
constexpr const char* kCurrentLevelKey = "TvCurrentLevel";
constexpr const char* kCurrentDailyPuzzleDayNumberKey = "TvCurrentDailyPuzzleDayNumber";
constexpr const char* kLastPassedDailyNumberKey = "TvLastPassedDailyNumber";

// Past the end of the crossword list the levels cycle through 500 to 999.
constexpr int kCycleStart = 500;

}  // namespace

StatePersister::StatePersister() : session_(std::make_unique<GameSession>()) {}
// Defined here, where GameSession is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
StatePersister::~StatePersister() = default;

void StatePersister::Awake() {
    loom::DontDestroyOnLoad(this);
    // Without a Toolbox the object still works but is not registered there.
    if (Toolbox* toolbox = Toolbox::Instance()) toolbox->statePersister = this;
}

// ---- Clock ------------------------------------------------------------------------------------

std::chrono::system_clock::time_point StatePersister::Now() const {
    return loom::WallClock::Now();
}

int StatePersister::LocalDayOfYear(std::chrono::system_clock::time_point time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_yday counts from 0, so 1 January gives 1 and 31 December of a leap year gives 366.
    return local.tm_yday + 1;
}

// ---- Store access -----------------------------------------------------------------------------

bool StatePersister::HasKey(const std::string& key) const { return loom::SecurePreferences::HasKey(key); }

int StatePersister::GetInt(const std::string& key, int defaultValue) const {
    return loom::SecurePreferences::GetInt(key, defaultValue);
}

void StatePersister::SetInt(const std::string& key, int value) {
    loom::SecurePreferences::SetInt(key, value);
    // Set even when the new value equals the old one; no comparison is made.
    _dirty = true;
}

bool StatePersister::GetBool(const std::string& key, bool defaultValue) const {
    return loom::SecurePreferences::GetBool(key, defaultValue);
}

void StatePersister::SetBool(const std::string& key, bool value) {
    loom::SecurePreferences::SetBool(key, value);
    _dirty = true;
}

std::string StatePersister::GetText(const std::string& key) const { return loom::SecurePreferences::GetString(key, ""); }

void StatePersister::SetText(const std::string& key, const std::string& value) {
    loom::SecurePreferences::SetString(key, value);
    _dirty = true;
}

void StatePersister::DeleteKey(const std::string& key) { loom::SecurePreferences::DeleteKey(key); }

// ---- Language ---------------------------------------------------------------------------------

std::string StatePersister::LanguageStr() const { return TvConstants::LanguageName(currentLanguage); }

int StatePersister::LanguageIndex() const { return static_cast<int>(currentLanguage); }

// The number is not checked, so it must be that of a real language. From here on the per-language
// properties read and write that language's keys.
void StatePersister::SetLanguageIndex(int value) { currentLanguage = static_cast<Languages>(value); }

std::string StatePersister::LanguageKey(std::string_view key) const {
    // Name and key are joined with no separator.
    std::string full = LanguageStr();
    full.append(key);
    return full;
}

// ---- Flush ------------------------------------------------------------------------------------

void StatePersister::SaveData() {
    if (!_dirty) return;
    // The language is taken from the field at each flush. Changing the field does not mark
    // anything dirty, so by itself it does not cause this write.
    loom::SecurePreferences::SetString(kLanguageKey, LanguageStr());
    // A failed save keeps the flag, so the next flush writes the values again.
    if (loom::SecurePreferences::Save()) _dirty = false;
}

void StatePersister::LoadCaches() {
    // Until this runs the cache holds true, even for a player who stored sound off.
    _soundEnabledCache = GetBool(kSoundEnabledKey, true);
    _colorSchemeSettingCache = ColorChemeSetting();
    // The dark hours come from the constants, not from the store.
    _startDarkTimeCache = TvConstants::kStartDarkTimeDefaultValue;
    _endDarkTimeCache = TvConstants::kEndDarkTimeDefaultValue;
    DailyPuzzleRewardsCache = DailyPuzzleRewards();
}

// Raises the event without touching the balance and, unlike AddCoins and SpendCoins, passes no
// figures.
void StatePersister::NeedToUpdateCoinsNumber() { OnNeedToUpdateCoinsNumber.Invoke(); }

void StatePersister::AddCoins(int amount) {
    if (amount <= 0) return;
    const int balance = AllCoins();
    // The limit is tested by subtraction because balance + amount could overflow. With a balance
    // of 2147483640 and an amount of 100, only 7 is added. The other subtraction cannot overflow
    // either: it is reached only when the balance is not negative.
    const int added = balance > std::numeric_limits<int>::max() - amount ? std::numeric_limits<int>::max() - balance : amount;
    // A balance already at the limit gains nothing, and no event is raised.
    if (added <= 0) return;
    SetAllCoins(balance + added);
    OnCoinsChanged.Invoke(balance + added, added);
}

int StatePersister::SpendCoins(int amount) {
    const int balance = AllCoins();
    // A price above the balance is taken in part: 50 asked from 30 takes 30 and returns 30, so a
    // caller that needs the full price must compare the result or check first. A negative balance
    // counts as 0.
    const int taken = std::min(amount, std::max(balance, 0));
    if (taken <= 0) return 0;
    SetAllCoins(balance - taken);
    OnCoinsChanged.Invoke(balance - taken, -taken);
    return taken;
}

int StatePersister::GetDailyReward(int day) const {
    // Before the caches are loaded the table itself serves.
    static const std::vector<int> defaults = DailyPuzzleRewards();
    const std::vector<int>& table = DailyPuzzleRewardsCache.empty() ? defaults : DailyPuzzleRewardsCache;
    // A negative day reads the first reward and a day past the end the last one. The fallback to
    // back() relies on the default table having at least one entry.
    const auto index = static_cast<std::size_t>(day < 0 ? 0 : day);
    return index < table.size() ? table[index] : table.back();
}

std::vector<int> StatePersister::DailyPuzzleRewards() {
    const auto& table = TvConstants::kDailyPuzzleRewardsDefaultValue;
    return {table.begin(), table.end()};
}

std::vector<int> StatePersister::MissionsRewardHints() {
    const auto& table = TvConstants::kMissionRewardsHintsDefaultValue;
    return {table.begin(), table.end()};
}

// ---- Per-language values ----------------------------------------------------------------------

int StatePersister::CurrentLevel() const {
    const int raw = GetInt(LanguageKey(kCurrentLevelKey), 1);
    // While the crossword count is not known yet there is no end of the list to cycle past.
    if (Session().numberOfCrosswordsLevels <= 0 || raw < Session().numberOfCrosswordsLevels) return raw;
    // Only the returned number is mapped; the stored one stays as it is. With 1000 crossword
    // levels, 999 is returned unchanged, 1000 gives 500 and 1234 gives 734.
    return raw % kCycleStart + kCycleStart;
}

void StatePersister::SetCurrentLevel(int value) {
    const std::string key = LanguageKey(kCurrentLevelKey);
    // Read before the write, and unmapped, so the comparison below is between stored numbers. A
    // missing key reads as 1, so setting level 1 on a fresh store raises no event.
    const int raw = GetInt(key, 1);
    SetInt(key, value);
    // Saved before the event, so a handler never runs ahead of the attempt to put the new level on
    // disk.
    SaveData();
    if (value != raw) OnLevelNumberUpdate.Invoke();
}

int StatePersister::CurrentDailyPuzzleDayNumber() const { return GetInt(LanguageKey(kCurrentDailyPuzzleDayNumberKey), 0); }

void StatePersister::SetCurrentDailyPuzzleDayNumber(int value) {
    SetInt(LanguageKey(kCurrentDailyPuzzleDayNumberKey), value);
    SaveData();
}

int StatePersister::LastPassedDailyPuzzleNumber() const { return GetInt(LanguageKey(kLastPassedDailyNumberKey), -1); }

void StatePersister::SetLastPassedDailyPuzzleNumber(int value) {
    SetInt(LanguageKey(kLastPassedDailyNumberKey), value);
    SaveData();
}

// ---- Global values ----------------------------------------------------------------------------

#define TV_INT_PROPERTY(Name, Key, Default)                                    \
    int StatePersister::Name() const { return GetInt(Key, Default); }         \
    void StatePersister::Set##Name(int value) { SetInt(Key, value); }

#define TV_BOOL_PROPERTY(Name, Key, Default)                                   \
    bool StatePersister::Name() const { return GetBool(Key, Default); }       \
    void StatePersister::Set##Name(bool value) { SetBool(Key, value); }

// Each line defines a getter and its Set counterpart, both of which the header must declare. The
// default is what a player sees until the key is first written, so changing one alters the value
// for everybody without a stored value. These setters mark the store dirty and leave the flush to
// a later SaveData.
TV_INT_PROPERTY(AllCoins, kCoinsKey, TvConstants::kStartCoinsDefaultValue)
TV_INT_PROPERTY(Hints, kHintsKey, 0)
TV_INT_PROPERTY(SpecialHints, kSpecialHintsKey, 0)
TV_INT_PROPERTY(ExtraboxCoins, kExtraboxCoinsKey, 0)
TV_BOOL_PROPERTY(TutorialFinished, kTutorialFinishedKey, false)
TV_INT_PROPERTY(SessionCounter, kSessionCounterKey, 0)
TV_INT_PROPERTY(MatchesCount, kMatchesCountKey, 0)
TV_BOOL_PROPERTY(MusicEnabled, kMusicEnabledKey, true)
TV_BOOL_PROPERTY(NotificationsEnabledByUser, kNotificationsEnabledByUserKey, true)
TV_BOOL_PROPERTY(NotifsEnabled, kNotifsEnabledKey, true)
TV_BOOL_PROPERTY(NotificationPermissionAsked, kNotificationPermissionAskedKey, false)
TV_BOOL_PROPERTY(GDPRShowed, kGDPRShowedKey, false)
TV_BOOL_PROPERTY(KitchenTutorialShowed, kKitchenTutorialShowedKey, false)
TV_BOOL_PROPERTY(ExtraFirstTimeShowd, kExtraFirstTimeShowdKey, false)
TV_BOOL_PROPERTY(ExtraCoinsVideoViewed, kExtraCoinsVideoViewedKey, false)
TV_INT_PROPERTY(GamesToChest, kGamesToChestKey, 0)
TV_INT_PROPERTY(BurgersCooked, kBurgersCookedKey, 0)
TV_INT_PROPERTY(ExtraBoxesFilled, kExtraBoxesFilledKey, 0)
TV_INT_PROPERTY(HintsUsed, kHintsUsedKey, 0)
TV_INT_PROPERTY(SuperHintsUsed, kSuperHintsUsedKey, 0)
TV_INT_PROPERTY(DaysPlayedARow, kDaysPlayedARowKey, 0)
TV_INT_PROPERTY(KitchenSharedDayNumber, kKitchenSharedDayNumberKey, 0)
TV_INT_PROPERTY(DailyBonusLastDayClaimed, kDailyBonusLastDayClaimedKey, -1)
TV_INT_PROPERTY(CookButtonPressedNumber, kCookButtonPressedKey, 0)
TV_BOOL_PROPERTY(RateUsAchieved, kRateUsAchievedKey, false)
TV_INT_PROPERTY(AllScore, kAllScoreKey, 0)
TV_INT_PROPERTY(LevelsVersion, kLevelsVersionKey, 0)
TV_BOOL_PROPERTY(FBLoginAchieved, kFBLoginAchievedKey, false)
TV_INT_PROPERTY(ReviewAskedThisYear, kReviewAskedThisYearKey, 0)
TV_INT_PROPERTY(LastDaySublevelsFetched, kLastDaySublevelsFetchedKey, -1)

#undef TV_INT_PROPERTY
#undef TV_BOOL_PROPERTY

bool StatePersister::FirstStart() const { return GetBool(kFirstStartKey, true); }

void StatePersister::SetFirstStart(bool value) {
    loom::SecurePreferences::SetBool(kFirstStartKey, value);
    SaveData();
}

int StatePersister::FirstStartDay() const {
    if (HasKey(kFirstStartDayKey)) return GetInt(kFirstStartDayKey, 0);
    // The fallback is not stored, so until SetFirstStartDay is called the answer moves on with the
    // calendar.
    return LocalDayOfYear(Now());
}

void StatePersister::SetFirstStartDay(int value) { SetInt(kFirstStartDayKey, value); }

bool StatePersister::SoundEnabled() const { return _soundEnabledCache; }

void StatePersister::SetSoundEnabled(bool value) {
    // Store and cache must change together, since SoundEnabled reads only the cache.
    SetBool(kSoundEnabledKey, value);
    _soundEnabledCache = value;
}

StatePersister::ColorSchemeSetting StatePersister::ColorChemeSetting() const {
    const int stored = GetInt(kColorSchemeSettingKey, static_cast<int>(ColorSchemeSetting::Auto));
    // The check relies on Light having the lowest number and Auto the highest; a scheme numbered
    // outside them would be read as Auto. The stored number is not corrected, so the warning
    // returns with each read.
    if (stored < static_cast<int>(ColorSchemeSetting::Light) || stored > static_cast<int>(ColorSchemeSetting::Auto)) {
        loom::Log::Warning(fmt::format("[SP] Stored colour scheme {} is none of light, dark and auto; read as auto", stored));
        return ColorSchemeSetting::Auto;
    }
    return static_cast<ColorSchemeSetting>(stored);
}

void StatePersister::SetColorChemeSetting(ColorSchemeSetting value) {
    SetInt(kColorSchemeSettingKey, static_cast<int>(value));
    // The cache is updated before the event, so handlers do not see the previous setting.
    _colorSchemeSettingCache = value;
    _lastColorScheme = value;
    OnNeedToChangeColorScheme.Invoke();
}

bool StatePersister::MainButtonActivated() const {
    // Only the number 1 means activated; a missing key or any other number reads as false.
    return loom::Preferences::GetInt(std::string(TvConstants::kMainButtonActivated), 0) == 1;
}

void StatePersister::SetMainButtonActivated(bool value) {
    loom::Preferences::SetInt(std::string(TvConstants::kMainButtonActivated), value ? 1 : 0);
}
