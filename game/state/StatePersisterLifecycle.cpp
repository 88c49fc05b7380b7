/*
 * Drives the persister through its life: start-up, language and colour scheme, the daily puzzle
 * counter, autosave, pause, quit and reset. Start picks the language first, then loads the caches
 * and launches the routine that watches the colour scheme. From then on Update writes unsaved
 * changes after a short delay, using _dirty together with the store's own flag. The daily check
 * compares a stored date with today, moves or resets the counters and clears the old daily level.
 * Listeners learn of language, colour and day changes through events raised once the new state is
 * in place.
 */
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include <fmt/format.h>

#include "engine/os/Log.h"
#include "engine/os/Os.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/SecurePreferences.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "game/content/CrosswordsDBManager.h"
#include "game/content/WordsDBManager.h"
#include "game/services/APLNotifications.h"
#include "game/services/Localization.h"
#include "game/services/SoundManager.h"
#include "game/services/TimeManager.h"
#include "game/state/MyDebug.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"

namespace {

constexpr const char* kLanguageKey = "TvLanguage";
constexpr const char* kLastSavedDateKey = "TvLastSavedDate";  // per language
constexpr int kNotificationsFromLevel = 5;                    // notifications only past this level
constexpr int kStreakCap = 6;                                  // the streak stops growing at 7

// The stored date: local time as "YYYY-MM-DD HH:MM:SS".
std::string FormatLocal(std::chrono::system_clock::time_point time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// The local day of the year (1 to 366) of a stored date; nothing when the text is not one.
std::optional<int> StoredDayOfYear(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::tm local{};
    // The format must match FormatLocal exactly. strptime returns where it stopped, so trailing
    // characters make the text count as no date.
    const char* end = strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &local);
    if (!end || *end != '\0') return std::nullopt;
    // A negative value lets mktime work out whether daylight saving applied. mktime also fills in
    // tm_yday, which counts from 0: 1 March of a non-leap year has 59 there and is returned as 60.
    local.tm_isdst = -1;
    if (std::mktime(&local) == static_cast<std::time_t>(-1)) return std::nullopt;
    return local.tm_yday + 1;
}

// Matches the English language names exactly, including case; any other name falls back to
// English.
StatePersister::Languages LanguageForSystemName(std::string_view name) {
    using L = StatePersister::Languages;
    if (name == "Russian") return L::ru;
    if (name == "Spanish") return L::es;
    if (name == "Italian") return L::it;
    if (name == "Portuguese") return L::pt;
    if (name == "German") return L::de;
    if (name == "French") return L::fr;
    if (name == "Turkish") return L::tr;
    if (name == "Dutch") return L::nl;
    if (name == "Swedish") return L::sv;
    return L::en;
}

}  // namespace

// ---- Activation -------------------------------------------------------------------------------

void StatePersister::OnEnable() {
    // The callback holds a handle instead of this and checks it on each call, so a scene change
    // does nothing once the handle no longer yields the object.
    loom::Handle<StatePersister> self(this);
    sceneChangedToken_ = loom::SceneManager::ActiveSceneChanged().Add([self](loom::Scene&) {
        if (StatePersister* sp = self.Get()) sp->UpdateEventSystem();
    });
}

void StatePersister::OnDisable() {
    // Zero means not subscribed. Resetting the token below makes a second OnDisable skip the
    // removal.
    if (sceneChangedToken_ != 0) loom::SceneManager::ActiveSceneChanged().Remove(sceneChangedToken_);
    sceneChangedToken_ = 0;
    StopListeningForShareEnd();
}

void StatePersister::UpdateEventSystem() {
    curEventSystem = loom::Engine::HasCurrent() ? &loom::EventSystem::Current() : nullptr;
}

// Without an event system touches count as disabled, and SetTouchesEnabled has no effect.
bool StatePersister::TouchesEnabled() const { return curEventSystem && curEventSystem->Enabled(); }

void StatePersister::SetTouchesEnabled(bool value) {
    if (curEventSystem) curEventSystem->SetEnabled(value);
}

// ---- First frame ------------------------------------------------------------------------------

void StatePersister::Start() {
    Localization::InstallTermTranslator();
    ChooseLanguage();
    // ChooseLanguage ends with _dirty set even when the language did not change, so the flag is
    // cleared before real changes can occur.
    _dirty = false;

    if (Zv::TimeManager* clock = Zv::TimeManager::Instance()) clock->Initialize();

    // Has to precede the colour routine, which decides from the cached colour setting.
    LoadCaches();
    StartRoutine(ColorSchemeRoutine());

    SetSessionCounter(SessionCounter() + 1);
    // Runs once per store: the flag is cleared right after the day is recorded, so later sessions
    // keep the original first day.
    if (FirstStart()) {
        SetFirstStartDay(LocalDayOfYear(Now()));
        SetFirstStart(false);
    }

    if (APLNotifications* notifications = APLNotifications::Instance()) {
        notifications->Initialize();
        notifications->CancelAllNotifications();
    }
}

void StatePersister::ChooseLanguage() {
    // The systemLanguage_ hook takes precedence when set; otherwise the operating system is asked.
    const auto systemLanguage = [this] {
        return LanguageForSystemName(systemLanguage_ ? systemLanguage_() : loom::Os::SystemLanguage());
    };
    Languages language = currentLanguage;
    if (HasKey(kLanguageKey)) {
        const std::string stored = GetText(kLanguageKey);
        bool known = false;
        // The stored text is a language name, not a number, so it is compared with each known name
        // until one matches.
        for (int i = 0; i < TvConstants::kLanguagesCount && !known; ++i) {
            const auto candidate = static_cast<Languages>(i);
            if (stored == TvConstants::LanguageName(candidate)) {
                language = candidate;
                known = true;
            }
        }
        if (!known) {
            // A damaged or foreign value: the player gets the device's language (or English).
            language = systemLanguage();
            loom::Log::Warning(fmt::format("[SP] Stored language \"{}\" is none of the ten; {} is used", stored,
                                           TvConstants::LanguageName(language)));
        }
    } else {
        language = systemLanguage();
    }
    currentLanguage = language;
    // This also writes the language back to the store, which replaces an unknown stored value with
    // a valid name.
    ChangeLanguageTo(language);
    ChangeWordsDBLanguage();
    _dirty = true;
}

// ---- Language ---------------------------------------------------------------------------------

void StatePersister::ChangeLanguageTo(Languages lang) {
    currentLanguage = lang;
    SetText(kLanguageKey, LanguageStr());
    // The caches are reread after the language is set and before listeners are told, so listeners
    // do not see the previous language's words.
    UpdateUsedWordsAndCharsCache();
    OnLanguageChanged.Invoke();
    _dirty = true;
}

// Kept apart from ChangeLanguageTo, which does not touch the databases; a full language switch
// needs both calls, as in ChooseLanguage. A missing toolbox or database is skipped.
void StatePersister::ChangeWordsDBLanguage() {
    Toolbox* toolbox = Toolbox::Instance();
    if (!toolbox) return;
    if (WordsDBManager* words = toolbox->wordsDBManager.Get()) words->ChangeLanguage(currentLanguage);
    if (CrosswordsDBManager* crosswords = toolbox->crosswordsDbManager.Get()) crosswords->ChangeLanguage(currentLanguage);
}

// ---- Colour scheme ----------------------------------------------------------------------------

StatePersister::ColorSchemeSetting StatePersister::GetCurrentColorScheme() const {
    // An explicit choice wins over the clock. Auto is resolved below, so callers only ever receive
    // a concrete scheme.
    if (_colorSchemeSettingCache != ColorSchemeSetting::Auto) return _colorSchemeSettingCache;
    const std::time_t t = std::chrono::system_clock::to_time_t(Now());
    std::tm local{};
    localtime_r(&t, &local);
    const int hour = local.tm_hour;
    // The || fits a dark period that runs across midnight, so the start hour must be later than
    // the end hour. Both hours count in full: with a start of 20 and an end of 7 it is dark from
    // 20:00 to 7:59.
    return (hour >= _startDarkTimeCache || hour <= _endDarkTimeCache) ? ColorSchemeSetting::Dark
                                                                     : ColorSchemeSetting::Light;
}

StatePersister::Languages StatePersister::PlayerLanguage() {
    Toolbox* toolbox = Toolbox::Instance();
    const StatePersister* sp = toolbox ? toolbox->statePersister.Get() : nullptr;
    return sp ? sp->currentLanguage : Languages::en;
}

// Answers false when the persister cannot be reached, so callers then treat the scheme as not
// light.
bool StatePersister::IsLightScheme() {
    Toolbox* toolbox = Toolbox::Instance();
    const StatePersister* sp = toolbox ? toolbox->statePersister.Get() : nullptr;
    return sp && sp->GetCurrentColorScheme() == ColorSchemeSetting::Light;
}

loom::Routine StatePersister::ColorSchemeRoutine() {
    for (;;) {
        const ColorSchemeSetting scheme = GetCurrentColorScheme();
        // Comparing the resolved scheme catches both a changed setting and the clock crossing a
        // dark hour, and raises the event once per change. A change is noticed at the next check,
        // not at once.
        if (scheme != _lastColorScheme) {
            _lastColorScheme = scheme;
            OnNeedToChangeColorScheme.Invoke();
        }
        co_await loom::WaitSeconds{kColorSchemeCheckPeriod};
    }
}

// ---- Daily counter ----------------------------------------------------------------------------

void StatePersister::CheckAndUpdateDailyPuzzleDayCounter() {
    const std::string dateKey = LanguageKey(kLastSavedDateKey);
    auto resetCounter = [this] {
        // The pair 0 and -1 lies one apart, the normal gap for a puzzle not yet passed, so the gap
        // test further down does not fire again after a reset.
        SetCurrentDailyPuzzleDayNumber(0);
        SetLastPassedDailyPuzzleNumber(-1);
    };
    auto resetStreak = [this] {
        // A streak that has reached 7 survives a missed day; a streak of 6 or less drops to 0.
        if (DaysPlayedARow() <= kStreakCap) SetDaysPlayedARow(0);
    };

    const std::optional<int> savedDay = StoredDayOfYear(GetText(dateKey));
    if (!savedDay) {
        resetCounter();
    } else {
        const int today = LocalDayOfYear(Now());
        const int distance = today - *savedDay;
        bool changed = true;
        // Day numbers restart each year, so the step from 365 or 366 to 1 counts as the next day.
        // It must be tested before the negative case, since 1 - 365 is -364.
        if (distance == 1 || ((*savedDay == 365 || *savedDay == 366) && today == 1)) {
            SetCurrentDailyPuzzleDayNumber(CurrentDailyPuzzleDayNumber() + 1);
            if (DaysPlayedARow() <= kStreakCap) SetDaysPlayedARow(DaysPlayedARow() + 1);
        } else if (distance < 0) {
            // Today's number is lower without being that year-end step: saved day 200 and today
            // 150 give -50. Here the streak drops to 0 even at 7.
            resetCounter();
            SetDaysPlayedARow(0);
        } else if (distance >= 2) {
            // At least one day was skipped, as with saved day 100 and today 103. The puzzle count
            // starts over, and the streak follows the cap rule.
            resetCounter();
            resetStreak();
        } else {
            changed = false;
        }
        // Finds a puzzle that was left unpassed. If puzzle 3 was current and passed, the next day
        // compares 4 with 3 and goes on; if only 2 was passed, 4 against 2 resets the counter.
        if (std::abs(CurrentDailyPuzzleDayNumber() - LastPassedDailyPuzzleNumber()) >= 2) {
            resetCounter();
            resetStreak();
        } else if (!changed) {
            // Same day and no gap: the date, the saved daily level and the listeners are left
            // alone, so repeated calls on one day are harmless to progress.
            return;
        }
    }

    SetText(dateKey, FormatLocal(Now()));
    RemoveLevelData(currentLanguage, true);
    // Raised last, so listeners find the new counters and no leftover daily level.
    OnDayChanged.Invoke();
}

// ---- Save soon after a change -----------------------------------------------------------------

void StatePersister::Update() {
    // Other writers (kitchens, missions, the clock) share the store without marking this object
    // dirty, so the store's own flag counts too.
    if (!_dirty && !loom::PreferenceStorage::Shared().HasUnsavedChanges()) {
        unsavedSince_.reset();
        return;
    }
    const double now = loom::Time::UnscaledTime();
    // The timer starts with the first unsaved change and later changes do not restart it, so a
    // steady stream of changes cannot postpone the save forever.
    if (!unsavedSince_) unsavedSince_ = now;
    if (now - *unsavedSince_ < kAutoSaveDelaySeconds) return;
    // When only the store's flag was raised, this object is marked too; afterwards _dirty shows
    // whether SaveData succeeded.
    _dirty = true;
    SaveData();
    if (_dirty) {
        // Not written: the store logged why; try again later rather than every frame.
        unsavedSince_ = now + kAutoSaveRetrySeconds - kAutoSaveDelaySeconds;
        return;
    }
    unsavedSince_.reset();
}

// ---- Pause and quit ---------------------------------------------------------------------------

void StatePersister::OnApplicationPause(bool paused) {
    // Level 5 schedules nothing and level 6 does. The other branch covers both resuming and
    // pausing at a low level, so pending notifications are cancelled in either case.
    if (paused && CurrentLevel() > kNotificationsFromLevel) {
        SetLocalNotifications();
    } else if (APLNotifications* notifications = APLNotifications::Instance()) {
        notifications->CancelAllNotifications();
    }
    if (paused) SaveData();
}

void StatePersister::OnApplicationQuit() {
    // Other writers (the clock's timestamps, the service layer) share the store without marking
    // this object dirty, so the whole store is written on the way out.
    SaveData();
    loom::SecurePreferences::Save();
}

// ---- Reset ------------------------------------------------------------------------------------

void StatePersister::ResetProgress() {
    // These settings are read before DeleteAll empties the store, and written back afterwards, so
    // they outlast the reset.
    const bool sound = _soundEnabledCache;
    const bool music = MusicEnabled();
    const bool notifs = NotifsEnabled();
    const bool notificationsByUser = NotificationsEnabledByUser();  // the switch the schedule reads

    if (resetHooks.recreateAllMissions) resetHooks.recreateAllMissions();
    loom::SecurePreferences::DeleteAll();
    if (resetHooks.loadOpenedKitchensAndComponents) resetHooks.loadOpenedKitchensAndComponents();

    SetSoundEnabled(sound);
    SetMusicEnabled(music);
    SetNotifsEnabled(notifs);
    SetNotificationsEnabledByUser(notificationsByUser);
    SetMainButtonActivated(false);
    // The caches follow the emptied store (the colour setting returns to Auto).
    LoadCaches();
    UpdateUsedWordsAndCharsCache();

    // Comes last, so the start scene opens on the restored settings and fresh caches. Like the
    // other hooks, it is skipped when not set.
    if (resetHooks.switchScene) resetHooks.switchScene("StartScene");
}

// ---- Small actions for scene controls ---------------------------------------------------------

void StatePersister::ShowRateUs(bool /*urlOnly*/) {
    // Recorded before the page opens, so it marks that the player was sent there, not that a
    // review was written.
    SetRateUsAchieved(true);
    loom::Os::OpenUrl(AndroidReviewURL());
}

void StatePersister::OnPersonalDataDeleteDetect() {
    // A time scale of 0 halts scaled game time, while the autosave in Update runs on unscaled
    // time.
    loom::Time::SetTimeScale(0.0f);
    if (Toolbox* toolbox = Toolbox::Instance()) {
        if (SoundManager* sound = toolbox->soundManager.Get()) sound->StopMusic();
    }
    SetSoundEnabled(false);
    SetMusicEnabled(false);
}
