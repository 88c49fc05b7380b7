#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Routine.h"
#include "game/content/MissionsDB.h"

// Missions: goals over the player's counters. The manager builds the list of every mission (the
// one-time mission, the table's series and generated series with rising targets), keeps five of
// them current (the rows of the Missions page) and the ids of the claimed ones.
//
// Records are shared: the all-missions list, the current list and the page's rows hold the same
// objects, and a check updates their progress in place.
//
// Stored in the enciphering store, ids joined by "<>": "MissionsCurrentMissions" (the current ids,
// in row order) and "MissionsRewardedMissions" (claimed non-persistent ids, in claim order). These
// writes do not flush the store; the state object does.
//
// A scene component kept across scene loads: it registers as ScreensToolbox::missionsManager when created
// and builds and loads the missions on its first frame; the stored lists are read over the next
// frames (see RecreateAllMissions). While active it checks the missions on every
// StatePersister::OnLanguageChanged. Main thread only.
class MissionsManager : public loom::Component {
public:
    using Mission = MissionsDB::MissionStruct;
    using MissionPtr = std::shared_ptr<Mission>;
    using TaskType = MissionsDB::MissionTaskType;

    static constexpr int kMaxMissionInCurrent = 5;
    static constexpr std::string_view kSeparator = "<>";
    static constexpr std::string_view kCurrentMissionsKey = "MissionsCurrentMissions";
    static constexpr std::string_view kRewardedMissionsKey = "MissionsRewardedMissions";
    static constexpr std::string_view kLastMissionID = "LastMissionID";

    MissionsManager();
    ~MissionsManager() override;

    // The current missions, at most kMaxMissionInCurrent; position i is row i of the page.
    std::vector<MissionPtr> currentShowingMissionsList;
    // The current mission of a row, or none for a row past the list.
    MissionPtr GetCurrentMission(int index) const;

    const std::vector<MissionPtr>& AllMissions() const { return _allMissionsList; }
    const std::vector<std::string>& RewardedMissionIDs() const { return _rewardedMissionIDs; }

    // At least one current mission had reached its target at the last check.
    bool NewMissionsSolved() const { return _newMissionsSolved; }
    void SetNewMissionsSolved(bool value) { _newMissionsSolved = value; }
    bool ClearRewardedMissionsAfterLoad() const { return clearRewardedMissionsAfterLoad; }

    // Refreshes every current mission's progress from its counter and NewMissionsSolved.
    void CheckMissionsForCompletition();
    // Records the claim of the current mission `id`: a non-persistent one joins the rewarded list
    // (saved). Clears NewMissionsSolved; an id that is not current changes nothing.
    void MarkMissionAsRewarded(std::string_view id);
    // After a claim: resets a persistent mission in its row (and the days-in-a-row counter for the
    // play-for-days mission), or puts the next mission in the row; then updates the prices, saves
    // the current list and checks. A row past the list is ignored with a log line.
    void ChangeMissionAsSolvedToNext(int missionIndex);
    // The replacement for a claimed mission of `taskType`: the first mission of that kind neither
    // rewarded nor current, else the first of any kind neither rewarded nor current, else a new
    // sentinel mission.
    MissionPtr GetNextMissionLikeThis(TaskType taskType) const;
    static int GetRewardForMissionType(TaskType taskType);
    void UpdatePricesInCurrentMissions();

    // Rebuilds the all-missions list and reloads the rewarded and the current lists: the rewarded
    // list at once, the current list after a frame (two when the rewarded list was stored). With
    // withClear, the rewarded list is emptied and the current list rebuilt from the start.
    void RecreateAllMissions(bool withClear);
    // True while the stored lists are being read.
    bool IsLoading() const;

    void ClearRewardedMissions();
    void PrepareCurrentMissions();
    void SaveCurrentMissions() const;
    void SaveRewardedMissions() const;

    // The all-missions list as it is built (one-time missions, the table, the generated series).
    static std::vector<MissionPtr> BuildAllMissions();
    // The mission that takes a row when no mission is left.
    static MissionPtr MakeSentinelMission();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    loom::Routine LoadRoutine();
    // The steps of the load; each returns whether a frame is to pass after it.
    bool LoadRewardedMissions();
    std::optional<std::vector<std::string>> TakeStoredCurrentMissions();
    void ApplyCurrentMissions(const std::optional<std::vector<std::string>>& ids);
    void FinishLoad();

    bool IsRewarded(std::string_view id) const;
    bool IsCurrent(std::string_view id) const;
    MissionPtr FindMission(std::string_view id) const;

    std::vector<MissionPtr> _allMissionsList;
    std::vector<std::string> _rewardedMissionIDs;
    bool clearRewardedMissionsAfterLoad = false;
    bool _newMissionsSolved = false;
    bool _listsCreated = false;
    bool _loading = false;
    loom::RoutineRef _loadRoutine;
    int _loadStage = 3;  // 0 nothing read yet, 1 rewarded list read, 2 current ids taken, 3 done
    std::optional<std::vector<std::string>> _pendingIds;
};
