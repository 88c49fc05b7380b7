/*
 * Checks the values the state object keeps: their defaults, the keys they are stored under, which
 * of them depend on the language, and when they reach the disk. Setters change the storage in
 * memory and most leave the state dirty; a save, or a setter that saves by itself, writes the
 * file. The tests tell the two apart by reloading the storage, which drops unsaved values. The
 * run-time session is covered as well: it belongs to one state object, is not stored, and holds
 * the level count used to map the level number.
 */
#include "tests/game/state/StateFixture.h"

#include "game/state/GameSession.h"

#include <functional>

namespace {

using Languages = TvConstants::Languages;
using Scheme = TvConstants::ColorSchemeSetting;
using SecurePrefs = loom::SecurePreferences;

using StatePersisterValues = StateFixture;

TEST_F(StatePersisterValues, NewPlayerReadsDefaultsWithoutWritingAnything) {
    auto& sp = Sp();
    EXPECT_EQ(sp.AllCoins(), 200);
    EXPECT_EQ(sp.CurrentLevel(), 1);
    EXPECT_EQ(sp.CurrentDailyPuzzleDayNumber(), 0);
    EXPECT_EQ(sp.LastPassedDailyPuzzleNumber(), -1);
    EXPECT_EQ(sp.DailyBonusLastDayClaimed(), -1);
    EXPECT_EQ(sp.LastDaySublevelsFetched(), -1);
    EXPECT_TRUE(sp.SoundEnabled());
    EXPECT_TRUE(sp.MusicEnabled());
    EXPECT_TRUE(sp.NotificationsEnabledByUser());
    EXPECT_TRUE(sp.NotifsEnabled());
    EXPECT_TRUE(sp.FirstStart());
    EXPECT_EQ(sp.ColorChemeSetting(), Scheme::Auto);
    EXPECT_FALSE(sp.TutorialFinished());
    EXPECT_FALSE(sp.MainButtonActivated());
    EXPECT_EQ(sp.Hints(), 0);
    EXPECT_EQ(sp.SessionCounter(), 0);
    EXPECT_EQ(sp.CookButtonPressedNumber(), 0);
    // With no day stored the getter answers with today's day of the year, and does so without
    // storing it.
    EXPECT_EQ(sp.FirstStartDay(), StatePersister::LocalDayOfYear(std::chrono::system_clock::now()));
    // Filling the caches only reads, so it must not change the count of stored keys checked below.
    sp.LoadCaches();
    EXPECT_TRUE(sp.SoundEnabled());

    EXPECT_EQ(StoredCount(), 0u);
    EXPECT_FALSE(sp.IsDirty());
}

// Every setter writes its own key of the enciphering store (global keys as they stand).
TEST_F(StatePersisterValues, SettersWriteTheirExactKeys) {
    auto& sp = Sp();
    // The keys are what saved games are found by: a value saved under one name reads as its
    // default once the name changes. Odd spellings must therefore stay as they are. The last three
    // carry the prefix "en" of the current language; the others are shared by all languages.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"TvCoins", [&] { sp.SetAllCoins(1); }},
        {"TvHints", [&] { sp.SetHints(1); }},
        {"TvSpecialHints", [&] { sp.SetSpecialHints(1); }},
        {"TvExtraboxCoins", [&] { sp.SetExtraboxCoins(1); }},
        {"TTvutorialFinished", [&] { sp.SetTutorialFinished(true); }},
        {"TvFirstStart", [&] { sp.SetFirstStart(false); }},
        {"TvFirstStartDay", [&] { sp.SetFirstStartDay(12); }},
        {"TvSessionCounter", [&] { sp.SetSessionCounter(1); }},
        {"MatchesCount", [&] { sp.SetMatchesCount(1); }},
        {"TvSoundEnabled", [&] { sp.SetSoundEnabled(false); }},
        {"TvMusicEnabled", [&] { sp.SetMusicEnabled(false); }},
        {"TvNotificationEnabled", [&] { sp.SetNotificationsEnabledByUser(false); }},
        {"TvNotificationsEnabled", [&] { sp.SetNotifsEnabled(false); }},
        {"TvColorSchemeSetting", [&] { sp.SetColorChemeSetting(Scheme::Dark); }},
        {"TvNotificationPermissionAsked", [&] { sp.SetNotificationPermissionAsked(true); }},
        {"TvGDPRShowed", [&] { sp.SetGDPRShowed(true); }},
        {"TvKitchenTutorialShowed", [&] { sp.SetKitchenTutorialShowed(true); }},
        {"TvExtraFirstTimeShowd", [&] { sp.SetExtraFirstTimeShowd(true); }},
        {"TvExtraCoinsVideoViewed", [&] { sp.SetExtraCoinsVideoViewed(true); }},
        {"TvGamesToChest", [&] { sp.SetGamesToChest(1); }},
        {"TvBurgersCooked", [&] { sp.SetBurgersCooked(1); }},
        {"TvExtraBoxFilled", [&] { sp.SetExtraBoxesFilled(1); }},
        {"TvHintsUsed", [&] { sp.SetHintsUsed(1); }},
        {"TvSuperHintsUsed", [&] { sp.SetSuperHintsUsed(1); }},
        {"TvDaysPlayedARow", [&] { sp.SetDaysPlayedARow(1); }},
        {"TvKitchenSharedDayNumber", [&] { sp.SetKitchenSharedDayNumber(1); }},
        {"TvDailyBonusLastDayClaimed", [&] { sp.SetDailyBonusLastDayClaimed(1); }},
        {"TvCookButtonPressed", [&] { sp.SetCookButtonPressedNumber(1); }},
        {"TvRateUsAchieved", [&] { sp.SetRateUsAchieved(true); }},
        {"TvScore", [&] { sp.SetAllScore(1); }},
        {"TvLevelsVersion", [&] { sp.SetLevelsVersion(1); }},
        {"TvFBLoginAchieved", [&] { sp.SetFBLoginAchieved(true); }},
        {"TvReviewAskedThisYear", [&] { sp.SetReviewAskedThisYear(1); }},
        {"TvLastDateSublevelsFetched", [&] { sp.SetLastDaySublevelsFetched(1); }},
        {"enTvCurrentLevel", [&] { sp.SetCurrentLevel(2); }},
        {"enTvCurrentDailyPuzzleDayNumber", [&] { sp.SetCurrentDailyPuzzleDayNumber(2); }},
        {"enTvLastPassedDailyNumber", [&] { sp.SetLastPassedDailyPuzzleNumber(2); }},
    };
    for (const auto& [key, set] : cases) {
        SCOPED_TRACE(key);
        // The table runs over one store without clearing it, so this also shows that no earlier
        // setter wrote the key. It matters for near twins such as TvNotificationEnabled and
        // TvNotificationsEnabled.
        EXPECT_FALSE(SecurePrefs::HasKey(key));
        set();
        EXPECT_TRUE(SecurePrefs::HasKey(key));
    }
}

// No save and no frame come between writing and reading, so the getters must see values that are
// still only in memory.
TEST_F(StatePersisterValues, ValuesReadBackAtOnce) {
    auto& sp = Sp();
    sp.SetAllCoins(175);
    sp.SetTutorialFinished(true);
    sp.SetFirstStartDay(42);
    sp.SetSoundEnabled(false);
    sp.SetMusicEnabled(false);
    sp.SetColorChemeSetting(Scheme::Light);
    EXPECT_EQ(sp.AllCoins(), 175);
    EXPECT_TRUE(sp.TutorialFinished());
    EXPECT_EQ(sp.FirstStartDay(), 42);
    EXPECT_FALSE(sp.SoundEnabled());
    EXPECT_FALSE(sp.MusicEnabled());
    EXPECT_EQ(sp.ColorChemeSetting(), Scheme::Light);
}

TEST_F(StatePersisterValues, MainButtonFlagLivesInThePlainStoreAsOneOrZero) {
    auto& sp = Sp();
    sp.SetMainButtonActivated(true);
    // The default of -1 differs from both stored forms, so a missing key cannot pass for a
    // switched off flag.
    EXPECT_EQ(loom::Preferences::GetInt("MainButtonActivated", -1), 1);
    EXPECT_FALSE(SecurePrefs::HasKey("MainButtonActivated"));
    // The flag bypasses the enciphering store and does not mark the state dirty.
    EXPECT_FALSE(sp.IsDirty());
    EXPECT_TRUE(sp.MainButtonActivated());
    // Only exactly 1 counts as on; any other number, such as this 2, reads as off.
    loom::Preferences::SetInt("MainButtonActivated", 2);
    EXPECT_FALSE(sp.MainButtonActivated());
    sp.SetMainButtonActivated(false);
    EXPECT_EQ(loom::Preferences::GetInt("MainButtonActivated", -1), 0);
}

TEST_F(StatePersisterValues, SoundSwitchReadsTheCacheLoadedAtStart) {
    // Written past the setter, as a value left by an earlier run would be, so the cache knows
    // nothing of it.
    SecurePrefs::SetBool("TvSoundEnabled", false);
    auto& sp = Sp();
    EXPECT_TRUE(sp.SoundEnabled());  // caches not loaded yet
    sp.LoadCaches();
    EXPECT_FALSE(sp.SoundEnabled());
    // The setter has to update the cache and the store together: the getter reads the first, the
    // next start the second.
    sp.SetSoundEnabled(true);
    EXPECT_TRUE(sp.SoundEnabled());
    EXPECT_TRUE(SecurePrefs::GetBool("TvSoundEnabled"));
}

TEST_F(StatePersisterValues, PerLanguageValuesSwitchWithTheLanguage) {
    auto& sp = Sp();
    sp.SetCurrentLevel(12);
    sp.SetCurrentDailyPuzzleDayNumber(3);
    sp.SetLastPassedDailyPuzzleNumber(2);
    sp.SetAllCoins(90);

    // Assigning the field is enough to switch: the per-language getters build their keys from it
    // at each call, so nothing needs reloading.
    sp.currentLanguage = Languages::de;
    EXPECT_EQ(sp.LanguageStr(), "de");
    EXPECT_EQ(sp.CurrentLevel(), 1);
    EXPECT_EQ(sp.CurrentDailyPuzzleDayNumber(), 0);
    EXPECT_EQ(sp.LastPassedDailyPuzzleNumber(), -1);
    EXPECT_EQ(sp.AllCoins(), 90);  // global
    sp.SetCurrentLevel(4);
    // The same setter now writes under the prefix "de" and leaves the English 12 untouched.
    EXPECT_EQ(SecurePrefs::GetInt("deTvCurrentLevel"), 4);

    // Index 0 is English, whose values come back as they were left.
    sp.SetLanguageIndex(0);
    EXPECT_EQ(sp.currentLanguage, Languages::en);
    EXPECT_EQ(sp.CurrentLevel(), 12);
    EXPECT_EQ(sp.CurrentDailyPuzzleDayNumber(), 3);
    EXPECT_EQ(sp.LastPassedDailyPuzzleNumber(), 2);
    EXPECT_EQ(SecurePrefs::GetInt("enTvCurrentLevel"), 12);
}

TEST_F(StatePersisterValues, ColorSchemeSetterAlwaysAnnouncesAndResetsTheLastScheme) {
    auto& sp = Sp();
    RaiseCounter raised(StatePersister::OnNeedToChangeColorScheme);
    // Starts from a scheme other than the one set below, so the return to Auto can be seen.
    sp._lastColorScheme = Scheme::Dark;
    sp.SetColorChemeSetting(Scheme::Auto);
    // Setting the same value again still raises the event, so listeners may be called without a
    // real change.
    sp.SetColorChemeSetting(Scheme::Auto);
    EXPECT_EQ(raised.Count(), 2);
    EXPECT_EQ(sp._lastColorScheme, Scheme::Auto);
    EXPECT_TRUE(sp.IsDirty());
}

TEST_F(StatePersisterValues, CoinsEventOnlyOnRequest) {
    auto& sp = Sp();
    RaiseCounter raised(StatePersister::OnNeedToUpdateCoinsNumber);
    // Changing the coins stays silent; whoever wants the display to follow has to ask for the
    // event separately.
    sp.SetAllCoins(10);
    EXPECT_EQ(raised.Count(), 0);
    sp.NeedToUpdateCoinsNumber();
    EXPECT_EQ(raised.Count(), 1);
}

TEST_F(StatePersisterValues, DailyRewardTableClampsToTheLastDay) {
    auto& sp = Sp();
    EXPECT_EQ(sp.GetDailyReward(1), 20);  // before the caches are loaded
    sp.LoadCaches();
    // Days count from 0, and the reward grows by 10 a day up to 90 on day 8. Later days, 9 and 25
    // here, keep getting the last reward.
    const std::pair<int, int> cases[] = {{0, 10}, {1, 20}, {8, 90}, {9, 90}, {25, 90}};
    for (const auto& [day, reward] : cases) EXPECT_EQ(sp.GetDailyReward(day), reward) << day;
    auto copy = sp.DailyPuzzleRewards();
    // Changing the copy must not reach the state's own table, or a caller could alter the rewards.
    copy[0] = 999;
    EXPECT_EQ(sp.DailyPuzzleRewards()[0], 10);
}

// ---- Level number mapping --------------------------------------------------------------------

TEST_F(StatePersisterValues, LevelNumberMapsPastTheEndOfTheCrosswordList) {
    // Below the number of crosswords the stored level reads as it is. From there on the last 500
    // levels repeat: count - 500 + (stored - count) % 500. With 1000 crosswords, 1499 gives 500 +
    // 499 = 999, 1500 starts again at 500, and 2001 gives 500 + 1 = 501. With 1200 the repeated
    // part begins at 700.
    struct Case {
        int crosswords;
        int stored;
        int reads;
    };
    const Case cases[] = {
        {1000, 1, 1},     {1000, 999, 999},   {1000, 1000, 500}, {1000, 1499, 999},
        {1000, 1500, 500}, {1000, 2001, 501}, {1200, 1100, 1100}, {1200, 1200, 700},
        // Count not known yet (database not loading): the stored level as it is.
        {0, 1, 1},        {0, 500, 500},      {0, 1000, 1000},
    };
    auto& sp = Sp();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.crosswords << " levels, stored " << c.stored);
        // Goes straight to the store, so the setter's flush and event play no part.
        SecurePrefs::SetInt("enTvCurrentLevel", c.stored);
        // The count lives in the session and is read at each call, so the same stored level can
        // read differently from case to case.
        sp.Session().numberOfCrosswordsLevels = c.crosswords;
        EXPECT_EQ(sp.CurrentLevel(), c.reads);
    }
}

// ---- Run-time session ------------------------------------------------------------------------

// The session is what a run knows and never stores: a new state object (a new start of the process)
// begins with every value at its start, whatever the previous one saved.
TEST_F(StatePersisterValues, SessionIsNeverStoredAndStartsAfreshWithANewStateObject) {
    StatePersister& sp = Sp();
    // The current session is the one inside the living state object, not a separate copy.
    ASSERT_EQ(GameSession::Current(), &sp.Session());
    GameSession& session = sp.Session();
    // The fields are moved away from their starting values, as an unchanged one would prove
    // nothing about a fresh start.
    session.gameState = TvConstants::GameState::Won;
    session.playingDailyLevel = true;
    session.dailyWasOpened = true;
    session.startWordsLoadProgress = 0.5f;
    session.startPreloadCompleted = true;
    session.kitchenTutorialState = TvConstants::KitchenTutorialState::ShowingPlayButton;
    session.recentlyOpenedKitchen = 3;
    session.gameplayActive = true;
    sp.SetAllCoins(321);  // something to save beside it
    sp.SaveData();

    loom::Destroy(&sp.Owner());
    // The destruction is complete after this frame, and the current session goes with its owner.
    engine_.RunFrame();
    EXPECT_EQ(GameSession::Current(), nullptr);
    // Drops what is in memory, so the next object knows only what the save wrote to the disk.
    Restart();
    StatePersister* next = loom::SceneObject::Create("StatePersister")->AddComponent<StatePersister>();
    ASSERT_EQ(GameSession::Current(), &next->Session());
    const GameSession& fresh = next->Session();
    // A default-constructed session supplies the expected values, so the test follows them if they
    // are changed.
    const GameSession start;
    EXPECT_EQ(fresh.gameState, start.gameState);
    EXPECT_EQ(fresh.playingDailyLevel, start.playingDailyLevel);
    EXPECT_EQ(fresh.dailyWasOpened, start.dailyWasOpened);
    EXPECT_EQ(fresh.startWordsLoadProgress, start.startWordsLoadProgress);
    EXPECT_EQ(fresh.startPreloadCompleted, start.startPreloadCompleted);
    EXPECT_EQ(fresh.kitchenTutorialState, start.kitchenTutorialState);
    EXPECT_EQ(fresh.recentlyOpenedKitchen, -1);
    EXPECT_EQ(fresh.gameplayActive, start.gameplayActive);
    // The coins did survive, which shows that the save worked and that the session was left out of
    // it.
    EXPECT_EQ(next->AllCoins(), 321);
}

// ---- Flush points ----------------------------------------------------------------------------

using StatePersisterFlush = StateFixture;

TEST_F(StatePersisterFlush, PlainWritesWaitForTheNextFlush) {
    auto& sp = Sp();
    sp.SetAllCoins(321);
    sp.SetHints(4);
    EXPECT_TRUE(sp.IsDirty());
    Restart();
    // Neither value was on disk, so both read as their defaults after the reload.
    EXPECT_EQ(sp.AllCoins(), 200);
    EXPECT_EQ(sp.Hints(), 0);

    sp.SetAllCoins(321);
    sp.SetCurrentLevel(2);  // a level change flushes everything written so far
    EXPECT_FALSE(sp.IsDirty());
    Restart();
    EXPECT_EQ(sp.AllCoins(), 321);
    EXPECT_EQ(sp.CurrentLevel(), 2);
    // The test never set the language; the flush stored it along with the values.
    EXPECT_EQ(SecurePrefs::GetString("TvLanguage"), "en");
}

TEST_F(StatePersisterFlush, DailyCounterSettersFlush) {
    const std::pair<const char*, std::function<void(StatePersister&)>> cases[] = {
        {"day number", [](StatePersister& sp) { sp.SetCurrentDailyPuzzleDayNumber(5); }},
        {"last passed", [](StatePersister& sp) { sp.SetLastPassedDailyPuzzleNumber(5); }},
    };
    for (const auto& [name, set] : cases) {
        SCOPED_TRACE(name);
        // A witness value: its setter only marks the state dirty, so finding it after the reload
        // proves that the setter under test flushed everything, not just its own key.
        Sp().SetGamesToChest(7);
        set(Sp());
        EXPECT_FALSE(Sp().IsDirty());
        Restart();
        EXPECT_EQ(Sp().GamesToChest(), 7);
        loom::Preferences::DeleteAll();
        // The deletion is saved too, as the next case reloads the file and must not find the 7
        // written by this one.
        loom::Preferences::Save();
    }
}

TEST_F(StatePersisterFlush, FirstStartFlushesOnlyWhenSomethingIsDirty) {
    auto& sp = Sp();
    // Setting the flag does not mark the state dirty by itself, so there is no flush and the
    // reload brings back the default.
    sp.SetFirstStart(false);  // nothing dirty: the flag itself stays in memory
    Restart();
    EXPECT_TRUE(sp.FirstStart());

    // The session counter makes the state dirty. The next call then flushes, and the flag goes to
    // disk with the counter.
    sp.SetSessionCounter(1);
    sp.SetFirstStart(false);
    EXPECT_FALSE(sp.IsDirty());
    Restart();
    EXPECT_FALSE(sp.FirstStart());
    EXPECT_EQ(sp.SessionCounter(), 1);
}

TEST_F(StatePersisterFlush, SaveDataWithNothingDirtyWritesNothing) {
    auto& sp = Sp();
    sp.SaveData();
    EXPECT_EQ(StoredCount(), 0u);
    // The file is not even created, so a start without changes leaves no trace on disk.
    EXPECT_FALSE(std::filesystem::exists(loom::Preferences::FilePath()));
}

TEST_F(StatePersisterFlush, LevelNumberEventOnlyOnChangeAndAfterTheFlush) {
    auto& sp = Sp();
    bool flushedBeforeEvent = false;
    // The callback looks at the dirty flag at the very moment of the raise, which shows whether
    // the flush came first.
    RaiseCounter raised(StatePersister::OnLevelNumberUpdate, [&] { flushedBeforeEvent = !sp.IsDirty(); });

    // An absent key compares as level 1, so nothing has changed and no event is raised, though the
    // key is still written.
    sp.SetCurrentLevel(1);  // equals the default raw value
    EXPECT_EQ(raised.Count(), 0);
    EXPECT_TRUE(SecurePrefs::HasKey("enTvCurrentLevel"));

    // Leaves something unsaved beside the level, so the flush has to cover more than the level's
    // own key.
    sp.SetAllCoins(5);
    sp.SetCurrentLevel(2);
    EXPECT_EQ(raised.Count(), 1);
    EXPECT_TRUE(flushedBeforeEvent);

    // The same level again is no change, so the count stays.
    sp.SetCurrentLevel(2);
    EXPECT_EQ(raised.Count(), 1);

    // The comparison is with the stored value, not the mapped one.
    sp.Session().numberOfCrosswordsLevels = 1000;
    // Stored as 1500, which reads as 500 because the repeated part starts again there.
    sp.SetCurrentLevel(1500);
    EXPECT_EQ(raised.Count(), 2);
    EXPECT_EQ(sp.CurrentLevel(), 500);
    // CurrentLevel reads 500 before and after this call, but the stored value goes from 1500 to
    // 500, and that raises the event.
    sp.SetCurrentLevel(500);
    EXPECT_EQ(raised.Count(), 3);
}

}  // namespace
