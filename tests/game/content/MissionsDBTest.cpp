/*
 * Pins the built-in mission tables, row by row and in order, against copies written out here. The
 * repeating missions are compared with a local table, and the one-time list is checked field by
 * field. A change to an id, target or position in the real tables must be repeated here.
 */
#include "game/content/MissionsDB.h"

#include <gtest/gtest.h>

namespace {

using Task = MissionsDB::MissionTaskType;

TEST(MissionsDB, MultiMissionRowsInOrder) {
    struct Row {
        const char* id;
        const char* description;
        Task task;
        int target;
    };
    // The rows run in four rounds of the same four tasks (box, cooking, level, hints), with
    // targets that rise from round to round; hints, for instance, go 10, 25, 50, 100. Rows are
    // compared by index, so swapping two of them fails even if the set stays the same.
    const Row expected[] = {
        {"MissionFillUpBox_1", "Missions/FillExtraBox", Task::FillExtraBox, 1},
        {"MissionCookBurgers_1", "Missions/Cook", Task::CookNBoorgers, 1},
        {"MissionReachLevel_10", "Missions/ReachLevel", Task::ReachLevelN, 10},
        {"MissionUseHints_10", "Missions/UseHints", Task::UseHints, 10},
        {"MissionFillUpBox_5", "Missions/FillExtraBox", Task::FillExtraBox, 5},
        {"MissionCookBurgers_5", "Missions/Cook", Task::CookNBoorgers, 5},
        {"MissionReachLevel_20", "Missions/ReachLevel", Task::ReachLevelN, 20},
        {"MissionUseHints_25", "Missions/UseHints", Task::UseHints, 25},
        {"MissionFillUpBox_10", "Missions/FillExtraBox", Task::FillExtraBox, 10},
        {"MissionCookBurgers_10", "Missions/Cook", Task::CookNBoorgers, 10},
        {"MissionReachLevel_30", "Missions/ReachLevel", Task::ReachLevelN, 30},
        {"MissionUseHints_50", "Missions/UseHints", Task::UseHints, 50},
        {"MissionFillUpBox_15", "Missions/FillExtraBox", Task::FillExtraBox, 15},
        {"MissionCookBurgers_20", "Missions/Cook", Task::CookNBoorgers, 20},
        {"MissionReachLevel_50", "Missions/ReachLevel", Task::ReachLevelN, 50},
        {"MissionUseHints_100", "Missions/UseHints", Task::UseHints, 100},
    };
    const auto& rows = MissionsDB::multiMissions();
    // Must stop the test on a mismatch, because the loop runs over the real rows and would read
    // past the end of the expected ones if there were more.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].id, expected[i].id);
        EXPECT_EQ(rows[i].description, expected[i].description);
        EXPECT_EQ(rows[i].taskType, expected[i].task);
        EXPECT_EQ(rows[i].targetValue, expected[i].target);
        EXPECT_EQ(rows[i].rewardType, MissionsDB::MissionRewardType::Coin);
        EXPECT_EQ(rows[i].rewardValue, 1);
        EXPECT_EQ(rows[i].currentProgress, 0.0f);
        EXPECT_FALSE(rows[i].persistent);
    }
    // Compares addresses, not contents: a second call has to return the same table, so references
    // to it and its rows stay usable between calls.
    EXPECT_EQ(&MissionsDB::multiMissions(), &rows);  // built once
}

TEST(MissionsDB, OneTimeMissionIsPersistentPlayForDays) {
    const auto& rows = MissionsDB::onetimeMissions();
    // Ends the test if the list is empty, since the checks below index its first row.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, "PlayForDays");
    EXPECT_EQ(rows[0].description, "Missions/PlayForDays");
    EXPECT_EQ(rows[0].taskType, Task::PlayForNdays);
    EXPECT_EQ(rows[0].targetValue, 1);
    EXPECT_TRUE(rows[0].persistent);
}

}  // namespace
