/*
 * Runs the state object through the events of a game's life: a new day, the first frame, a change
 * of colour scheme, pause, quit and a reset of the progress. The tests set a fixed wall clock,
 * step the engine frame by frame and then look at stored values, raised events and scheduled
 * notifications. The singletons are static, so the fixture resets them before and after each test.
 * Where a test asks what reached the disk, it reloads the preference storage first, which drops
 * whatever was only in memory.
 */
#include <ctime>
#include <string>
#include <vector>

#include "engine/os/Notifications.h"
#include "game/services/APLNotifications.h"
#include "game/services/Localization.h"
#include "game/services/RSettings.h"
#include "game/services/TimeManager.h"
#include "tests/game/state/StateFixture.h"
#include "engine/runtime/Engine.h"

namespace {

using Languages = TvConstants::Languages;
using Scheme = TvConstants::ColorSchemeSetting;
using SecurePrefs = loom::SecurePreferences;
using TimePoint = std::chrono::system_clock::time_point;

// A local date and time.
TimePoint Local(int year, int month, int day, int hour = 12, int minute = 0) {
    std::tm local{};
    // The tm structure counts years from 1900 and months from 0, so May 2026 becomes 126 and 4.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    // A negative value lets mktime work out whether daylight saving applies, so the hour given is
    // the hour on the local clock in summer and winter alike.
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

// Gives the text form of a stored date. The time is fixed at 10:00, so the table below varies only
// the calendar day; the 19 characters fit the buffer with room for the terminator.
std::string StoredDate(int year, int month, int day) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d 10:00:00", year, month, day);
    return text;
}

// The state object with the game's singletons reset around each test.
class StateLifecycle : public StateFixture {
protected:
    StateLifecycle() { ResetSingletons(); }
    ~StateLifecycle() override {
        // The hooks are static and capture locals of the test by reference, so they must not
        // outlive it.
        StatePersister::resetHooks = {};
        ResetSingletons();
    }
    static void ResetSingletons() {
        Localization::ResetForTesting();
        RSettings::ResetForTesting();
        Zv::TimeManager::ResetForTesting();
        Zv::TimeManager::ResetDefaultsRegisteredForTesting();
        APLNotifications::ResetForTesting();
        APLNotifications::ResetInitializedForTesting();
        loom::Notifications::Reload();
    }
    // Freezes the engine's wall clock at the given time. The clock function reads now_ at each
    // call, so time stands still until the next At, however many frames run.
    void At(TimePoint now) {
        now_ = now;
        loom::Engine::Current().SetWallClock([this] { return now_; });
    }
    TimePoint now_{};
};

// ---- Daily counter ----------------------------------------------------------------------------

struct DayCase {
    const char* name;
    std::string saved;  // empty: nothing stored
    TimePoint now;
    int dayNumber, lastPassed, streak;                       // before
    int expectDayNumber, expectLastPassed, expectStreak;     // after
    // Also tells whether the saved daily level must be gone afterwards, as the two go together in
    // each case.
    bool expectDayChanged;
};

// The table shows the rules. A puzzle solved yesterday (day number equal to last passed) moves the
// day on by one and lengthens the streak up to 7: 4, 4, 2 becomes 5, 4, 3. An unsolved or missed
// day starts over at 0 and -1 with the streak at 0, though a streak of 7 survives a missed day. A
// date in the future clears even a streak of 7, while a missing or unreadable date starts the days
// over but keeps the streak.
TEST_F(StateLifecycle, DailyCounterFollowsTheDayRules) {
    const DayCase cases[] = {
        {"yesterday solved", StoredDate(2026, 5, 9), Local(2026, 5, 10), 4, 4, 2, 5, 4, 3, true},
        {"yesterday unsolved", StoredDate(2026, 5, 9), Local(2026, 5, 10), 4, 3, 2, 0, -1, 0, true},
        {"same day", StoredDate(2026, 5, 10), Local(2026, 5, 10, 23), 4, 4, 2, 4, 4, 2, false},
        {"same day, two apart", StoredDate(2026, 5, 10), Local(2026, 5, 10), 4, 2, 2, 0, -1, 0, true},
        {"missed day", StoredDate(2026, 5, 8), Local(2026, 5, 10), 4, 4, 3, 0, -1, 0, true},
        {"missed day keeps a streak of 7", StoredDate(2026, 5, 8), Local(2026, 5, 10), 4, 4, 7, 0, -1, 7, true},
        {"streak stops at 7", StoredDate(2026, 5, 9), Local(2026, 5, 10), 4, 4, 7, 5, 4, 7, true},
        {"streak of 6 grows to 7", StoredDate(2026, 5, 9), Local(2026, 5, 10), 4, 4, 6, 5, 4, 7, true},
        {"year change", StoredDate(2025, 12, 31), Local(2026, 1, 1), 4, 4, 1, 5, 4, 2, true},
        {"clock set back", StoredDate(2026, 5, 10), Local(2026, 5, 9), 4, 4, 7, 0, -1, 0, true},
        {"nothing stored", "", Local(2026, 5, 10), 4, 4, 3, 0, -1, 3, true},
        {"not a date", "garbage", Local(2026, 5, 10), 4, 4, 3, 0, -1, 3, true},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one state object, so the values of the case before have to be cleared
        // first.
        SecurePrefs::DeleteAll();
        auto& sp = Sp();
        At(c.now);
        sp.SetCurrentDailyPuzzleDayNumber(c.dayNumber);
        sp.SetLastPassedDailyPuzzleNumber(c.lastPassed);
        sp.SetDaysPlayedARow(c.streak);
        // With an empty text the key stays absent, which is what the "nothing stored" case needs.
        if (!c.saved.empty()) SecurePrefs::SetString("enTvLastSavedDate", c.saved);
        // Puts a daily level in the store, so that the check after the update can tell whether a
        // new day removed it.
        sp.SaveDailyLevelData({"word"}, {U'w'}, Languages::en);

        // Created after the setup, so only raises from the update itself are counted.
        RaiseCounter dayChanged(StatePersister::OnDayChanged);
        sp.CheckAndUpdateDailyPuzzleDayCounter();

        EXPECT_EQ(sp.CurrentDailyPuzzleDayNumber(), c.expectDayNumber);
        EXPECT_EQ(sp.LastPassedDailyPuzzleNumber(), c.expectLastPassed);
        EXPECT_EQ(sp.DaysPlayedARow(), c.expectStreak);
        EXPECT_EQ(dayChanged.Count(), c.expectDayChanged ? 1 : 0);
        EXPECT_EQ(sp.IfDailyLevelSaved(Languages::en), !c.expectDayChanged);
        // This only shows that the date was replaced; the next test shows that what was written
        // can be read back.
        if (c.expectDayChanged) {
            EXPECT_NE(SecurePrefs::GetString("enTvLastSavedDate", ""), c.saved);
        }
    }
}

TEST_F(StateLifecycle, DailyCounterStoresADateThatReadsBackAsToday) {
    auto& sp = Sp();
    At(Local(2026, 3, 1, 0, 5));
    // Nothing is stored yet, so this call writes the date and leaves the day number at 0 and the
    // last passed at -1.
    sp.CheckAndUpdateDailyPuzzleDayCounter();
    RaiseCounter dayChanged(StatePersister::OnDayChanged);
    At(Local(2026, 3, 1, 23, 55));
    sp.CheckAndUpdateDailyPuzzleDayCounter();
    EXPECT_EQ(dayChanged.Count(), 0);
    // Only 23 hours and 56 minutes after the first call, yet a new day: the calendar date counts,
    // not the time passed.
    At(Local(2026, 3, 2, 0, 1));
    // Marks puzzle 0 as solved, so the new day moves the number on to 1 instead of starting over.
    sp.SetLastPassedDailyPuzzleNumber(0);
    sp.CheckAndUpdateDailyPuzzleDayCounter();
    EXPECT_EQ(dayChanged.Count(), 1);
    EXPECT_EQ(sp.CurrentDailyPuzzleDayNumber(), 1);
}

// ---- Colour scheme ----------------------------------------------------------------------------

TEST_F(StateLifecycle, AutoSchemeIsDarkFromNineInTheEveningToNineInTheMorning) {
    auto& sp = Sp();
    sp.LoadCaches();
    // The pairs sit on both sides of each limit: 9:00 is already light and 21:00 already dark.
    // Midnight checks that the dark span runs across the change of date.
    const std::pair<TimePoint, Scheme> cases[] = {
        {Local(2026, 6, 1, 8, 59), Scheme::Dark},
        {Local(2026, 6, 1, 9, 0), Scheme::Light},
        {Local(2026, 6, 1, 20, 59), Scheme::Light},
        {Local(2026, 6, 1, 21, 0), Scheme::Dark},
        {Local(2026, 6, 1, 0, 0), Scheme::Dark},
    };
    for (const auto& [time, scheme] : cases) {
        At(time);
        EXPECT_EQ(sp.GetCurrentColorScheme(), scheme);
    }
    // At 23:00 the automatic choice would be dark, so getting light shows that an explicit setting
    // overrides the clock.
    At(Local(2026, 6, 1, 23, 0));
    sp.SetColorChemeSetting(Scheme::Light);
    EXPECT_EQ(sp.GetCurrentColorScheme(), Scheme::Light);
}

// The routine announces the effective scheme at start and again only when it changes.
TEST_F(StateLifecycle, ColourRoutineAnnouncesChangesEveryFiveSeconds) {
    // The clock has to be set before the first frame, since the routine's first pass already reads
    // it.
    At(Local(2026, 6, 1, 20, 59));
    RaiseCounter changed(StatePersister::OnNeedToChangeColorScheme);
    // Each frame now counts as one second, so the frame counts below can be read as seconds.
    engine_.SetStep(1.0);
    engine_.RunFrame();  // first frame: the routine's first pass
    EXPECT_EQ(changed.Count(), 1);
    EXPECT_EQ(Sp()._lastColorScheme, Scheme::Light);
    At(Local(2026, 6, 1, 21, 0));
    for (int i = 0; i < 3; ++i) engine_.RunFrame();
    EXPECT_EQ(changed.Count(), 1);  // not yet five seconds
    // Seven frames since the first pass: beyond the five second wait, and the next pass finds the
    // dark scheme.
    for (int i = 0; i < 4; ++i) engine_.RunFrame();
    EXPECT_EQ(changed.Count(), 2);
    // Ten more seconds bring further passes, but with the scheme unchanged they raise nothing.
    for (int i = 0; i < 10; ++i) engine_.RunFrame();
    EXPECT_EQ(changed.Count(), 2);
    EXPECT_EQ(Sp()._lastColorScheme, Scheme::Dark);
}

// ---- First frame ------------------------------------------------------------------------------

TEST_F(StateLifecycle, FirstRunTakesTheSystemLanguageAndCountsTheSession) {
    auto& sp = Sp();
    // Must be in place before the first frame, which is when the language is chosen.
    sp.SetSystemLanguageSource([] { return std::string("Portuguese"); });
    RaiseCounter languageChanged(StatePersister::OnLanguageChanged);
    engine_.RunFrame();

    EXPECT_EQ(sp.currentLanguage, Languages::pt);
    // Compares with an explicit Portuguese lookup, so the test does not depend on the wording. The
    // check after it rules out that both lookups fell back to English.
    EXPECT_EQ(Localization::GetTranslation("UI/Yes"), [] {
        Localization::Options portuguese;
        portuguese.overrideLanguage = Languages::pt;
        return Localization::GetTranslation("UI/Yes", portuguese);
    }());
    EXPECT_NE(Localization::GetTranslation("UI/Yes"), "Yes");
    EXPECT_EQ(languageChanged.Count(), 1);
    EXPECT_EQ(sp.SessionCounter(), 1);
    EXPECT_FALSE(sp.FirstStart());
    EXPECT_EQ(sp.FirstStartDay(), StatePersister::LocalDayOfYear(std::chrono::system_clock::now()));
    EXPECT_TRUE(APLNotifications::Initialized());
    ASSERT_NE(Zv::TimeManager::Instance(), nullptr);
    EXPECT_TRUE(Zv::TimeManager::Instance()->IsReady());

    Restart();  // FirstStart flushed the store
    EXPECT_EQ(SecurePrefs::GetString("TvLanguage", ""), "pt");
    EXPECT_EQ(sp.SessionCounter(), 1);
}

// A stored name is matched exactly; one that names none of the ten (damaged, upper case, foreign)
// gives the device's language when the game has it, else English.
TEST_F(StateLifecycle, StoredLanguageNameMustMatchExactly) {
    struct Case {
        const char* stored;
        const char* system;
        Languages expected;
        // Whether the device's language should be asked for at all; a valid stored name must
        // settle the matter alone.
        bool asksTheSystem;
    };
    const Case cases[] = {{"sv", "Russian", Languages::sv, false},
                          {"EN", "Russian", Languages::ru, true},
                          {"xx", "German", Languages::de, true},
                          {"", "Klingon", Languages::en, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SecurePrefs::SetString("TvLanguage", c.stored);
        // The stored language is read in an object's first frame, so each case needs a new object,
        // created after the value is stored.
        auto* sp = loom::SceneObject::Create("Another")->AddComponent<StatePersister>();
        bool asked = false;
        sp->SetSystemLanguageSource([&] {
            asked = true;
            return std::string(c.system);
        });
        engine_.RunFrame();
        EXPECT_EQ(sp->currentLanguage, c.expected);
        EXPECT_EQ(asked, c.asksTheSystem);
        // The object is removed, and a frame run, before the next case; its language source refers
        // to locals of this pass of the loop.
        loom::Destroy(&sp->Owner());
        engine_.RunFrame();
    }
}

// A colour setting outside its three values reads as auto (it was cast as it stood).
TEST_F(StateLifecycle, StoredColourSchemeOutsideItsValuesReadsAsAuto) {
    // -1 and 3 lie directly outside the two ends of the valid range; 77 lies far from it.
    for (int stored : {-1, 3, 77}) {
        SecurePrefs::SetInt("TvColorSchemeSetting", stored);
        EXPECT_EQ(Sp().ColorChemeSetting(), TvConstants::ColorSchemeSetting::Auto) << stored;
    }
    SecurePrefs::SetInt("TvColorSchemeSetting", 1);
    EXPECT_EQ(Sp().ColorChemeSetting(), TvConstants::ColorSchemeSetting::Dark);
}

// ---- Pause, quit, reset -----------------------------------------------------------------------

TEST_F(StateLifecycle, PauseFlushesAndQuitWritesTheWholeStore) {
    auto& sp = Sp();
    // Gets the start-up work of the first frame out of the way, so the pause below has only the
    // coins to deal with.
    engine_.RunFrame();
    sp.SetAllCoins(321);
    engine_.SendPause(true);
    engine_.RunFrame();
    EXPECT_FALSE(sp.IsDirty());
    Restart();
    EXPECT_EQ(sp.AllCoins(), 321);

    SecurePrefs::SetInt("zv.tm.ktsSomeTimer", 77);  // a writer that does not mark the state dirty
    // No frame runs between the quit and the reload, so the quit itself has to write the store.
    engine_.SendQuit();
    Restart();
    EXPECT_EQ(SecurePrefs::GetInt("zv.tm.ktsSomeTimer", 0), 77);
}

// Any change to the store, the state's own or another writer's, reaches the disk within the save
// delay (changes made meanwhile go with it), so a kill loses at most that much.
TEST_F(StateLifecycle, ChangesReachTheDiskSoonAfterwards) {
    auto& sp = Sp();
    // A tenth of a second per frame, fine enough to look at the store both before and after the
    // save delay ends.
    engine_.SetStep(0.1);
    engine_.RunFrame();
    engine_.RunFrame();
    // Start-up changes must already be saved, or their pending save would blur the timing measured
    // below.
    ASSERT_FALSE(sp.IsDirty());
    sp.SetAllCoins(321);
    engine_.RunFrame();
    SecurePrefs::SetInt("KitchenSomething", 5);  // a writer that does not mark the state dirty
    // With the frame above this makes 0.4 seconds since the coins changed, which is still within
    // the delay.
    for (int i = 0; i < 3; ++i) engine_.RunFrame();
    EXPECT_TRUE(loom::PreferenceStorage::Shared().HasUnsavedChanges());  // still batching
    // Now 0.8 seconds since the coins changed. The other writer's value, one frame younger, goes
    // out in the same save.
    for (int i = 0; i < 4; ++i) engine_.RunFrame();
    EXPECT_FALSE(loom::PreferenceStorage::Shared().HasUnsavedChanges());
    EXPECT_FALSE(sp.IsDirty());
    Restart();
    EXPECT_EQ(sp.AllCoins(), 321);
    EXPECT_EQ(SecurePrefs::GetInt("KitchenSomething", 0), 5);

    // This time nothing marks the state dirty, so the change in the store alone has to start the
    // delay.
    SecurePrefs::SetInt("KitchenSomething", 6);
    for (int i = 0; i < 8; ++i) engine_.RunFrame();
    Restart();
    EXPECT_EQ(SecurePrefs::GetInt("KitchenSomething", 0), 6);
}

TEST_F(StateLifecycle, PausingAtLevelFiveCancelsInsteadOfScheduling) {
    // Scheduling needs the permission; without it the list could be empty from the start.
    loom::Notifications::SetDesktopAnswer(loom::NotificationPermission::Allowed);
    auto& sp = Sp();
    engine_.RunFrame();
    APLNotifications::Instance()->ScheduleNotification("pending", std::chrono::seconds(60));
    // Makes sure there is something to cancel, as the last check would otherwise pass on a list
    // that was never filled.
    ASSERT_FALSE(loom::Notifications::Scheduled().empty());
    sp.SetCurrentLevel(5);
    engine_.SendPause(true);
    engine_.RunFrame();
    EXPECT_TRUE(loom::Notifications::Scheduled().empty());
}

TEST_F(StateLifecycle, ResetKeepsTheSwitchesAndRestoresTheStartingCoins) {
    auto& sp = Sp();
    std::vector<std::string> calls;
    StatePersister::resetHooks.recreateAllMissions = [&] { calls.push_back("missions"); };
    // Records whether the coins key still exists at the time of the call, which reveals if the
    // hook ran before or after the values were deleted.
    StatePersister::resetHooks.loadOpenedKitchensAndComponents = [&] {
        calls.push_back(SecurePrefs::HasKey("TvCoins") ? "kitchens-before-delete" : "kitchens");
    };
    StatePersister::resetHooks.switchScene = [&](std::string_view scene) { calls.push_back(std::string(scene)); };

    // Each value is set away from its default, so a kept value and a restored one can be told
    // apart afterwards.
    sp.SetAllCoins(50);
    sp.SetCurrentLevel(12);
    sp.SetSoundEnabled(false);
    sp.SetMusicEnabled(false);
    sp.SetNotifsEnabled(false);
    sp.SetNotificationsEnabledByUser(false);
    sp.SetColorChemeSetting(Scheme::Dark);
    sp.SetMainButtonActivated(true);

    sp.ResetProgress();

    // The 50 coins are gone and the default of 200 reads again; the level likewise returns from 12
    // to 1.
    EXPECT_EQ(sp.AllCoins(), 200);
    EXPECT_EQ(sp.CurrentLevel(), 1);
    EXPECT_FALSE(sp.SoundEnabled());
    EXPECT_FALSE(sp.MusicEnabled());
    EXPECT_FALSE(sp.NotifsEnabled());
    EXPECT_FALSE(sp.NotificationsEnabledByUser());
    EXPECT_FALSE(sp.MainButtonActivated());
    // The colour setting is not among the switches that survive a reset.
    EXPECT_EQ(sp.ColorChemeSetting(), Scheme::Auto);
    // The order matters: the scene changes last, after missions and kitchens have been rebuilt
    // over the emptied store.
    EXPECT_EQ(calls, (std::vector<std::string>{"missions", "kitchens", "StartScene"}));
}

}  // namespace
