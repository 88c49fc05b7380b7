/*
 * Tests the missions manager from its list of all missions to loading, progress, claims and the
 * badge. The manager keeps five rows, stored by id and resolved to shared records over several
 * frames, so tests that need a finished load go through Start. A claim takes two calls:
 * MarkMissionAsRewarded with the id, then ChangeMissionAsSolvedToNext with the row. Progress is
 * derived from the counters in StatePersister, and stored lists are written before a manager is
 * created because it reads them while starting.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/prefs/SecurePreferences.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/kitchen/KitchenManager.h"
#include "screens/missions/MissionsChecker.h"
#include "screens/missions/MissionsManager.h"
#include "tests/support/FixedLookAndClock.h"
#include "screens/boot/ScreensToolbox.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using TaskType = MissionsDB::MissionTaskType;

std::vector<std::string> Ids(const std::vector<MissionsManager::MissionPtr>& missions) {
    std::vector<std::string> ids;
    for (const auto& m : missions) ids.push_back(m ? m->id : "<none>");
    return ids;
}

// Every id of the all-missions list but the ones given.
std::string AllIdsBut(const std::set<std::string>& kept) {
    std::vector<std::string> ids;
    for (const auto& m : MissionsManager::BuildAllMissions()) {
        // The persistent mission is left out because its claims are not recorded in the rewarded
        // list. With nothing kept, this gives 219 of the 220 ids.
        if (!kept.count(m->id) && !m->persistent) ids.push_back(m->id);
    }
    return KitchenManager::JoinList(ids);
}

class MissionsTest : public ::testing::Test {
protected:
    // The members below are constructed before this body runs, so the scoped data folder and the
    // driver are already in place when preferences are reloaded and the first object is created.
    MissionsTest() {
        loom::PreferenceStorage::Shared().Reload();
        Toolbox::ResetForTesting();
        sp_ = loom::SceneObject::Create("StatePersister")->AddComponent<StatePersister>();
        testsupport::FixLookAndClock(*sp_);
    }
    ~MissionsTest() override {
        // The engine is shut down first, while the data folder and the log capture still exist;
        // members are destroyed after this body.
        driver_.GetEngine().Shutdown();
        Toolbox::ResetForTesting();
        loom::PreferenceStorage::Shared().Reload();
    }

    // Creates the manager and runs frames until its stored lists are read.
    MissionsManager& Start() {
        mm_ = loom::SceneObject::Create("Missions")->AddComponent<MissionsManager>();
        // IsLoading can also be false before the load has begun, so the first poll that finds it
        // false is not accepted: frames_ goes from 0 to 1 and a second such poll is needed. A test
        // that calls Start again sets frames_ back to 0 to keep this. EXPECT is used since an
        // ASSERT cannot return from a function with a result.
        EXPECT_TRUE(driver_.RunUntil([this] { return mm_->IsLoading() == false && frames_++ > 0; }, 20));
        return *mm_;
    }

    loom::LogCapture log_;
    loom::ScopedDataFolder folder_;
    loom::TestDriver driver_;
    StatePersister* sp_ = nullptr;
    MissionsManager* mm_ = nullptr;
    int frames_ = 0;
};

// ---- The list of all missions -----------------------------------------------------------------

TEST(MissionsList, OneTimeMissionThenTheTableThenTheGeneratedSeries) {
    const auto all = MissionsManager::BuildAllMissions();
    // One persistent mission, 16 from the table (four for each of four kinds) and 203 generated
    // ones (18 + 36 + 18 + 131) make 220.
    ASSERT_EQ(all.size(), 220u);
    EXPECT_EQ(all[0]->id, "PlayForDays");
    EXPECT_EQ(all[0]->targetValue, 7);
    EXPECT_TRUE(all[0]->persistent);
    EXPECT_EQ(all[16]->id, "MissionUseHints_100");
    // The generated part deals out one mission of each kind in turn: after box, cooking, level and
    // hints it comes back to box with the next target.
    EXPECT_THAT(std::vector<std::string>({all[17]->id, all[18]->id, all[19]->id, all[20]->id, all[21]->id}),
                ElementsAre("MissionFillUpBox_30", "MissionCookBurgers_40", "MissionReachLevel_150",
                            "MissionUseHints_200", "MissionFillUpBox_40"));
    EXPECT_EQ(all.back()->id, "MissionUseHints_6700");

    std::set<std::string> ids;
    std::map<TaskType, int> perKind;
    for (const auto& m : all) {
        ids.insert(m->id);
        ++perKind[m->taskType];
        EXPECT_EQ(m->rewardValue, 10) << m->id;
        EXPECT_EQ(m->id == "PlayForDays", m->persistent) << m->id;
    }
    // Ids are what the stored lists hold, so a duplicate would make a stored row ambiguous.
    EXPECT_EQ(ids.size(), all.size());
    EXPECT_EQ(perKind[TaskType::FillExtraBox], 4 + 18);
    EXPECT_EQ(perKind[TaskType::CookNBoorgers], 4 + 36);
    EXPECT_EQ(perKind[TaskType::ReachLevelN], 4 + 18);
    EXPECT_EQ(perKind[TaskType::UseHints], 4 + 131);
    // A fresh build is a fresh set of records.
    EXPECT_NE(MissionsManager::BuildAllMissions()[0], all[0]);
}

// ---- Loading ----------------------------------------------------------------------------------

TEST_F(MissionsTest, FreshPlayerSeesTheFirstFiveAndTheyAreStored) {
    MissionsManager& mm = Start();
    EXPECT_EQ(ScreensToolbox::Missions(), &mm);
    EXPECT_THAT(Ids(mm.currentShowingMissionsList), ElementsAre("PlayForDays", "MissionFillUpBox_1",
                                                                "MissionCookBurgers_1", "MissionReachLevel_10",
                                                                "MissionUseHints_10"));
    EXPECT_EQ(mm.currentShowingMissionsList[0]->targetValue, 7);
    // Comparing pointers shows that a row holds the very record of the full list, so progress
    // written through one is seen through the other.
    EXPECT_EQ(mm.currentShowingMissionsList[1], mm.AllMissions()[1]);  // shared records
    EXPECT_EQ(loom::SecurePreferences::GetString("MissionsCurrentMissions"),
              "PlayForDays<>MissionFillUpBox_1<>MissionCookBurgers_1<>MissionReachLevel_10<>MissionUseHints_10");
}

TEST_F(MissionsTest, StoredListsAreReadOverTheNextFrames) {
    loom::SecurePreferences::SetString("MissionsRewardedMissions", "MissionFillUpBox_1<>MissionCookBurgers_1");
    loom::SecurePreferences::SetString(
        "MissionsCurrentMissions",
        "MissionUseHints_25<>PlayForDays<>MissionFillUpBox_5<>MissionCookBurgers_5<>MissionReachLevel_10");
    // Created without Start, because this test has to look at the state between the single frames
    // of the load.
    mm_ = loom::SceneObject::Create("Missions")->AddComponent<MissionsManager>();
    driver_.RunFrames(1);  // started: the rewarded list is read, a frame passes
    EXPECT_THAT(mm_->RewardedMissionIDs(), ElementsAre("MissionFillUpBox_1", "MissionCookBurgers_1"));
    EXPECT_THAT(mm_->currentShowingMissionsList, IsEmpty());
    // The list is still empty here, so the check must cope with having no rows and leave the flag
    // down.
    mm_->CheckMissionsForCompletition();  // a check during the load sees no mission
    EXPECT_FALSE(mm_->NewMissionsSolved());
    driver_.RunFrames(1);  // the current ids are taken, a frame passes
    EXPECT_TRUE(mm_->IsLoading());
    driver_.RunFrames(1);
    EXPECT_FALSE(mm_->IsLoading());
    // The rows keep their stored order, although the full list orders the kinds differently.
    EXPECT_THAT(Ids(mm_->currentShowingMissionsList),
                ElementsAre("MissionUseHints_25", "PlayForDays", "MissionFillUpBox_5", "MissionCookBurgers_5",
                            "MissionReachLevel_10"));
}

TEST_F(MissionsTest, StoredCurrentListOfAnotherLengthOrWithUnknownIdsIsRegenerated) {
    struct Case {
        std::string stored;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // Four ids: thrown away.
        {"MissionUseHints_25<>PlayForDays<>MissionFillUpBox_5<>MissionCookBurgers_5",
         {"PlayForDays", "MissionFillUpBox_1", "MissionCookBurgers_1", "MissionReachLevel_10", "MissionUseHints_10"}},
        // An id that no longer exists is dropped and the gap filled at the end.
        {"MissionUseHints_25<>Gone<>MissionFillUpBox_5<>MissionCookBurgers_5<>MissionReachLevel_10",
         {"MissionUseHints_25", "MissionFillUpBox_5", "MissionCookBurgers_5", "MissionReachLevel_10", "PlayForDays"}},
    };
    for (const Case& c : cases) {
        // Written again for each case, since a load stores the list it ends up with. In the second
        // case five ids pass the length check, "Gone" is dropped, and the first mission not yet
        // shown, PlayForDays, fills the fifth row.
        loom::SecurePreferences::SetString("MissionsCurrentMissions", c.stored);
        MissionsManager& mm = Start();
        EXPECT_EQ(Ids(mm.currentShowingMissionsList), c.expected) << c.stored;
        // The old manager is gone and a frame has passed before the next one is created, so the
        // two do not overlap.
        loom::Destroy(&mm.Owner());
        driver_.RunFrames(1);
        frames_ = 0;
    }
}

TEST_F(MissionsTest, RecreateWithClearEmptiesTheRewardedListAndStartsFromTheTop) {
    loom::SecurePreferences::SetString("MissionsRewardedMissions", "MissionFillUpBox_1<>MissionCookBurgers_1");
    loom::SecurePreferences::SetString(
        "MissionsCurrentMissions",
        "MissionUseHints_25<>PlayForDays<>MissionFillUpBox_5<>MissionCookBurgers_5<>MissionReachLevel_10");
    MissionsManager& mm = Start();
    // The rewarded list is emptied at once, in memory and in the store, before any frame of the
    // new load has run.
    mm.RecreateAllMissions(true);
    EXPECT_THAT(mm.RewardedMissionIDs(), IsEmpty());
    EXPECT_EQ(loom::SecurePreferences::GetString("MissionsRewardedMissions"), "");
    // The load must still end with a full list that is stored again, even though the five ids
    // written above are gone by the time it reads them.
    loom::SecurePreferences::DeleteAll();  // the reset wipes the store meanwhile
    ASSERT_TRUE(driver_.RunUntil([&] { return !mm.IsLoading(); }, 10));
    EXPECT_THAT(Ids(mm.currentShowingMissionsList), ElementsAre("PlayForDays", "MissionFillUpBox_1",
                                                                "MissionCookBurgers_1", "MissionReachLevel_10",
                                                                "MissionUseHints_10"));
    EXPECT_EQ(loom::SecurePreferences::GetString("MissionsCurrentMissions"),
              "PlayForDays<>MissionFillUpBox_1<>MissionCookBurgers_1<>MissionReachLevel_10<>MissionUseHints_10");
    EXPECT_TRUE(mm.ClearRewardedMissionsAfterLoad());
}

TEST_F(MissionsTest, RecreateOnAnInactiveManagerLoadsAtOnce) {
    MissionsManager& mm = Start();
    // An inactive object gets no frames to spread the load over, so the call has to finish it
    // before returning. No frame is run between the call and the checks.
    mm.Owner().SetActive(false);
    loom::SecurePreferences::SetString("MissionsRewardedMissions", "MissionFillUpBox_1");
    // With false the rewarded ids are read from the store, not cleared, so the id written just
    // before appears in the list.
    mm.RecreateAllMissions(false);
    EXPECT_FALSE(mm.IsLoading());
    EXPECT_THAT(mm.RewardedMissionIDs(), ElementsAre("MissionFillUpBox_1"));
    EXPECT_EQ(mm.currentShowingMissionsList.size(), 5u);
}

// ---- Progress and claims ----------------------------------------------------------------------

TEST_F(MissionsTest, ProgressComesFromTheCounters) {
    MissionsManager& mm = Start();
    // Being on level 10 means that nine levels are completed, so the level mission shows 9 of 10
    // and is not yet solved.
    sp_->SetCurrentLevel(10);
    sp_->SetBurgersCooked(1);
    sp_->SetDaysPlayedARow(3);
    sp_->SetHintsUsed(4);
    sp_->SetExtraBoxesFilled(0);
    mm.CheckMissionsForCompletition();
    std::vector<float> progress;
    for (const auto& m : mm.currentShowingMissionsList) progress.push_back(m->currentProgress);
    // In row order: days in a row, boxes filled, dishes cooked, levels completed, hints used.
    EXPECT_THAT(progress, ElementsAre(3.0f, 0.0f, 1.0f, 9.0f, 4.0f));
    EXPECT_TRUE(mm.NewMissionsSolved());  // one cooked dish

    // The flag is worked out afresh by each check, so it falls again once no mission meets its
    // target.
    sp_->SetBurgersCooked(0);
    mm.CheckMissionsForCompletition();
    EXPECT_FALSE(mm.NewMissionsSolved());
    sp_->SetCurrentLevel(11);  // ten levels completed
    // No check is called here: the language event itself makes the manager recompute. Level 11
    // gives ten completed levels, which meets the target.
    StatePersister::OnLanguageChanged.Invoke();
    EXPECT_FLOAT_EQ(mm.currentShowingMissionsList[3]->currentProgress, 10.0f);
    EXPECT_TRUE(mm.NewMissionsSolved());
}

TEST_F(MissionsTest, ClaimOfThePlayForDaysMissionResetsTheStreakAndKeepsTheRow) {
    MissionsManager& mm = Start();
    sp_->SetDaysPlayedARow(7);
    mm.CheckMissionsForCompletition();
    ASSERT_TRUE(mm.NewMissionsSolved());
    // Kept so that the row can be compared by identity after the claim, not merely by id.
    const auto record = mm.currentShowingMissionsList[0];
    EXPECT_EQ(record->rewardValue, 10);

    mm.MarkMissionAsRewarded("PlayForDays");
    EXPECT_FALSE(mm.NewMissionsSolved());
    mm.ChangeMissionAsSolvedToNext(0);
    EXPECT_EQ(mm.currentShowingMissionsList[0], record);
    EXPECT_EQ(record->currentProgress, 0.0f);
    EXPECT_EQ(sp_->DaysPlayedARow(), 0);
    EXPECT_THAT(mm.RewardedMissionIDs(), IsEmpty());
    // HasKey is stricter than comparing with an empty string: claiming this mission must not write
    // the list at all.
    EXPECT_FALSE(loom::SecurePreferences::HasKey("MissionsRewardedMissions"));
}

TEST_F(MissionsTest, ClaimStoresTheIdAndBringsTheNextOfTheSameKind) {
    MissionsManager& mm = Start();
    sp_->SetBurgersCooked(1);
    mm.CheckMissionsForCompletition();
    mm.MarkMissionAsRewarded("MissionCookBurgers_1");
    // Row 2 is the cooking row. Its mission is already marked as rewarded, so the search for the
    // same kind moves on from a target of 1 to a target of 5.
    mm.ChangeMissionAsSolvedToNext(2);
    EXPECT_EQ(loom::SecurePreferences::GetString("MissionsRewardedMissions"), "MissionCookBurgers_1");
    EXPECT_EQ(mm.currentShowingMissionsList[2]->id, "MissionCookBurgers_5");
    // The counter is not reset by a claim, so the new mission starts at 1 of 5.
    EXPECT_EQ(mm.currentShowingMissionsList[2]->currentProgress, 1.0f);  // checked again
    EXPECT_FALSE(mm.NewMissionsSolved());
    EXPECT_EQ(loom::SecurePreferences::GetString("MissionsCurrentMissions"),
              "PlayForDays<>MissionFillUpBox_1<>MissionCookBurgers_5<>MissionReachLevel_10<>MissionUseHints_10");

    // An id that is in none of the rows is ignored and does not reach the rewarded list.
    mm.MarkMissionAsRewarded("NotCurrent");  // changes nothing
    EXPECT_THAT(mm.RewardedMissionIDs(), ElementsAre("MissionCookBurgers_1"));
}

TEST_F(MissionsTest, ReachLevelTargetsRiseWithEveryClaim) {
    MissionsManager& mm = Start();
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        // The id is noted before the claim replaces the row. The level counter is not touched in
        // this loop, so the calls themselves move the row on: first through the table's 10, 20, 30
        // and 50, then into the generated 150 and 200.
        seen.push_back(mm.currentShowingMissionsList[3]->id);
        mm.MarkMissionAsRewarded(seen.back());
        mm.ChangeMissionAsSolvedToNext(3);
    }
    EXPECT_THAT(seen, ElementsAre("MissionReachLevel_10", "MissionReachLevel_20", "MissionReachLevel_30",
                                  "MissionReachLevel_50", "MissionReachLevel_150", "MissionReachLevel_200"));
}

TEST_F(MissionsTest, ReplacementIsTheSameKindThenAnyKindThenTheSentinel) {
    // Every cooking mission claimed but the one shown: the same-kind pass passes over it.
    std::set<std::string> kept;
    // Keeps every mission of the other kinds and the first cooking one, so the other 39 cooking
    // missions are stored as claimed.
    for (const auto& m : MissionsManager::BuildAllMissions())
        if (m->taskType != TaskType::CookNBoorgers || m->id == "MissionCookBurgers_1") kept.insert(m->id);
    loom::SecurePreferences::SetString("MissionsRewardedMissions", AllIdsBut(kept));
    MissionsManager& mm = Start();
    ASSERT_EQ(mm.currentShowingMissionsList[2]->id, "MissionCookBurgers_1");
    // MissionCookBurgers_1 is unclaimed but already shown, so the same-kind search finds nothing.
    // The second pass takes the first mission of any kind that is neither claimed nor shown; the
    // first box mission is shown too, which leaves the one with target 5.
    EXPECT_EQ(mm.GetNextMissionLikeThis(TaskType::CookNBoorgers)->id, "MissionFillUpBox_5");
    EXPECT_EQ(mm.GetNextMissionLikeThis(TaskType::UseHints)->id, "MissionUseHints_25");

    // Only the five shown left: the sentinel.
    loom::Destroy(&mm.Owner());
    driver_.RunFrames(1);
    frames_ = 0;
    // Four ids are kept here; PlayForDays stays available as well because AllIdsBut leaves it out
    // of the claimed list. Together they fill the five rows and nothing remains to follow them.
    loom::SecurePreferences::SetString(
        "MissionsRewardedMissions",
        AllIdsBut({"MissionFillUpBox_1", "MissionCookBurgers_1", "MissionReachLevel_10", "MissionUseHints_10"}));
    MissionsManager& second = Start();
    // The sentinel is the same whatever kind is asked for: a level mission is requested and a
    // hints mission comes back, with a target of ten million.
    const auto sentinel = second.GetNextMissionLikeThis(TaskType::ReachLevelN);
    EXPECT_EQ(sentinel->id, "LastMissionID");
    EXPECT_EQ(sentinel->description, "Use 10000000 hints");
    EXPECT_EQ(sentinel->taskType, TaskType::UseHints);
    EXPECT_EQ(sentinel->targetValue, 10000000);
    EXPECT_FALSE(sentinel->persistent);
}

TEST_F(MissionsTest, ExhaustedMissionsFillTheRowsWithTheSentinelAndNothingIndexesPastTheList) {
    // With every other mission claimed, only the persistent one is left for a row, and the
    // sentinel fills the remaining four, repeated as often as needed.
    loom::SecurePreferences::SetString("MissionsRewardedMissions", AllIdsBut({}));
    MissionsManager& mm = Start();
    EXPECT_THAT(Ids(mm.currentShowingMissionsList),
                ElementsAre("PlayForDays", "LastMissionID", "LastMissionID", "LastMissionID", "LastMissionID"));

    // Claiming the sentinel must not use it up: the same row gets it again.
    mm.MarkMissionAsRewarded("LastMissionID");
    mm.ChangeMissionAsSolvedToNext(1);
    EXPECT_EQ(mm.currentShowingMissionsList[1]->id, "LastMissionID");
    // Valid rows are 0 to 4. An index just past either end is ignored here, and GetCurrentMission
    // answers it with null.
    mm.ChangeMissionAsSolvedToNext(5);
    mm.ChangeMissionAsSolvedToNext(-1);
    EXPECT_EQ(mm.GetCurrentMission(5), nullptr);
    EXPECT_EQ(mm.GetCurrentMission(-1), nullptr);
    EXPECT_EQ(mm.currentShowingMissionsList.size(), 5u);

    // A restart with the sentinel's ids stored gives five rows again.
    loom::Destroy(&mm.Owner());
    driver_.RunFrames(1);
    frames_ = 0;
    MissionsManager& again = Start();
    EXPECT_EQ(again.currentShowingMissionsList.size(), 5u);
    EXPECT_EQ(again.currentShowingMissionsList[0]->id, "PlayForDays");
}

TEST(MissionsRewards, RewardByTaskType) {
    for (TaskType t : {TaskType::ReachLevelN, TaskType::CookNBoorgers, TaskType::PlayForNdays, TaskType::UseHints,
                       TaskType::FillExtraBox}) {
        EXPECT_EQ(MissionsManager::GetRewardForMissionType(t), 10);
    }
    // A value outside the five kinds earns nothing; the cast is the way to produce one.
    EXPECT_EQ(MissionsManager::GetRewardForMissionType(static_cast<TaskType>(9)), 0);
}

// ---- Badge ------------------------------------------------------------------------------------

TEST_F(MissionsTest, BadgeShowsItsSignWhileAMissionCanBeClaimedCheckingEveryTwoSeconds) {
    MissionsManager& mm = Start();
    loom::SceneObject* badge = loom::SceneObject::Create("Badge");
    // Inactive before the checker is added, so that its routine does not begin until the sign has
    // been assigned and the flag set.
    badge->SetActive(false);
    loom::SceneObject* sign = loom::SceneObject::Create("Sign", badge);
    auto* checker = badge->AddComponent<MissionsChecker>();
    checker->sign = sign;

    mm.SetNewMissionsSolved(true);
    badge->SetActive(true);  // checks at once
    EXPECT_TRUE(sign->ActiveSelf());

    mm.SetNewMissionsSolved(false);
    // The sign is updated only when the routine checks. At 1.5 s it still shows the old answer; by
    // 2.1 s the two-second check has passed and switched it off.
    driver_.RunSeconds(1.5);
    EXPECT_TRUE(sign->ActiveSelf());
    driver_.RunSeconds(0.6);
    EXPECT_FALSE(sign->ActiveSelf());

    badge->SetActive(false);  // the routine stops
    mm.SetNewMissionsSolved(true);
    // Longer than one interval, so a routine still running would have raised the sign. ActiveSelf
    // reads the sign's own flag, so the inactive parent is not what makes this false.
    driver_.RunSeconds(2.5);
    EXPECT_FALSE(sign->ActiveSelf());
}

}  // namespace
