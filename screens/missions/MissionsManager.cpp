/*
 * Builds the full mission list from table copies and generated series, picks the current rows from
 * it and stores the claimed ids. Start runs RecreateAllMissions, whose load has three steps: the
 * rewarded ids, the stored current ids, then the rows themselves. The steps run in a routine
 * spread over frames or at once in FinishLoad, and _loadStage tells FinishLoad how far the routine
 * came. A claim goes through MarkMissionAsRewarded and then ChangeMissionAsSolvedToNext, in that
 * order. Records are shared by pointer, so progress and prices written here reach each holder.
 */
#include "screens/missions/MissionsManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/os/Log.h"
#include "engine/prefs/SecurePreferences.h"
#include "engine/runtime/SceneObject.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/kitchen/KitchenManager.h"
#include "screens/boot/ScreensToolbox.h"

namespace {

using TaskType = MissionsDB::MissionTaskType;

// Null while there is no toolbox, so callers test the result before reading counters.
StatePersister* State() {
    Toolbox* toolbox = Toolbox::Instance();
    return toolbox ? toolbox->statePersister.Get() : nullptr;
}

// One generated series: the next target and how far it goes.
struct Series {
    std::string_view prefix;
    std::string_view description;
    TaskType task;
    // The last target handed out; a series starts one step above its initial value.
    int next;
    int step;
    int limit;
};

}  // namespace

MissionsManager::MissionsManager() = default;
MissionsManager::~MissionsManager() = default;

// ---- Lifecycle --------------------------------------------------------------------------------

void MissionsManager::Awake() {
    loom::DontDestroyOnLoad(this);
    if (ScreensToolbox* slots = ScreensToolbox::Instance()) slots->missionsManager = this;
}

void MissionsManager::OnEnable() {
    // The subscription can deliver an event before Start has built the lists; the check returns
    // early on _listsCreated for that case.
    StatePersister::OnLanguageChanged += {this, &MissionsManager::CheckMissionsForCompletition};
}

void MissionsManager::OnDisable() {
    StatePersister::OnLanguageChanged -= {this, &MissionsManager::CheckMissionsForCompletition};
    // The deactivation stops the load routine; what is left of the load runs at once.
    if (_loading) FinishLoad();
}

void MissionsManager::Start() {
    currentShowingMissionsList.clear();
    _rewardedMissionIDs.clear();
    _listsCreated = true;
    RecreateAllMissions(false);
}

// ---- The list of all missions -----------------------------------------------------------------

std::vector<MissionsManager::MissionPtr> MissionsManager::BuildAllMissions() {
    std::vector<MissionPtr> all;
    for (const Mission& row : MissionsDB::onetimeMissions()) {
        auto mission = std::make_shared<Mission>(row);
        // The target comes from the state's setting and is written to the copy, so the table's own
        // row keeps its value.
        if (mission->taskType == TaskType::PlayForNdays) mission->targetValue = StatePersister::DaysToCompliteMission();
        all.push_back(std::move(mission));
    }
    for (const Mission& row : MissionsDB::multiMissions()) all.push_back(std::make_shared<Mission>(row));

    Series series[] = {
        {MissionsDB::kMissionFillupBoxPrefix, MissionsDB::kFillExtraBoxDescriptionId, TaskType::FillExtraBox, 20,
         StatePersister::FillUpExtraBoxTargetAddition(), MissionsDB::kFillUpBoxMaxTarget},
        {MissionsDB::kMissionCookBurgersPrefix, MissionsDB::kCookDescriptionId, TaskType::CookNBoorgers, 30,
         StatePersister::CookBurgersTargetAddition(), MissionsDB::kCookBurgersMaxTarget},
        {MissionsDB::kMissionReachLevelPrefix, MissionsDB::kReachLevelDescriptionId, TaskType::ReachLevelN, 100,
         StatePersister::ReachLevelTargetAddition(), MissionsDB::kReachLevelMaxTarget},
        {MissionsDB::kMissionUseHintsIdPrefix, MissionsDB::kUseHintsDescriptionId, TaskType::UseHints, 150,
         StatePersister::UseHintsTargetAddition(), MissionsDB::kUseHintsMaxTarget},
    };
    // Each pass adds at most one mission per series, so the kinds alternate in the list.
    // PrepareCurrentMissions fills rows in list order, which makes this order visible on the page.
    // The loop ends after a pass in which no series could add one.
    for (bool appended = true; appended;) {
        appended = false;
        for (Series& s : series) {
            // A step of zero or below would never reach the limit and the loop would not end, so
            // such a series is left out. With next 20, step 10 and limit 45 the targets are 30 and
            // 40; 50 is past the limit.
            if (s.step <= 0 || s.next + s.step > s.limit) continue;
            s.next += s.step;
            // The id is the prefix plus the target, so a changed step gives different ids, and
            // stored ids that no longer match a mission are not found at the next load.
            all.push_back(std::make_shared<Mission>(std::string(s.prefix) + std::to_string(s.next),
                                                    std::string(s.description), s.task, MissionsDB::MissionRewardType::Coin,
                                                    s.next, false));
            appended = true;
        }
    }
    for (const MissionPtr& mission : all) mission->rewardValue = GetRewardForMissionType(mission->taskType);
    loom::Log::Debug(fmt::format("MissionsManager: Mission created - {} items", all.size()));
    return all;
}

MissionsManager::MissionPtr MissionsManager::MakeSentinelMission() {
    auto mission = std::make_shared<Mission>(std::string(kLastMissionID), "Use 10000000 hints", TaskType::UseHints,
                                             MissionsDB::MissionRewardType::Coin, 10000000, false);
    mission->rewardValue = GetRewardForMissionType(TaskType::UseHints);
    return mission;
}

int MissionsManager::GetRewardForMissionType(TaskType taskType) {
    // Stays -1 for a kind without a case, which then earns 0, as does a reward list too short for
    // the index.
    int index = -1;
    switch (taskType) {
        case TaskType::FillExtraBox: index = 0; break;
        case TaskType::CookNBoorgers: index = 1; break;
        case TaskType::ReachLevelN: index = 2; break;
        case TaskType::UseHints: index = 3; break;
        case TaskType::PlayForNdays: index = 6; break;
    }
    const std::vector<int> rewards = StatePersister::MissionsRewardHints();
    if (index < 0 || static_cast<std::size_t>(index) >= rewards.size()) return 0;
    return rewards[static_cast<std::size_t>(index)];
}

// ---- Lookups ----------------------------------------------------------------------------------

MissionsManager::MissionPtr MissionsManager::GetCurrentMission(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= currentShowingMissionsList.size()) return nullptr;
    return currentShowingMissionsList[static_cast<std::size_t>(index)];
}

bool MissionsManager::IsRewarded(std::string_view id) const {
    return std::find(_rewardedMissionIDs.begin(), _rewardedMissionIDs.end(), id) != _rewardedMissionIDs.end();
}

bool MissionsManager::IsCurrent(std::string_view id) const {
    return std::any_of(currentShowingMissionsList.begin(), currentShowingMissionsList.end(),
                       [id](const MissionPtr& m) { return m && m->id == id; });
}

// The sentinel is not in the all-missions list, so a stored sentinel id gives null here.
MissionsManager::MissionPtr MissionsManager::FindMission(std::string_view id) const {
    for (const MissionPtr& mission : _allMissionsList) {
        if (mission->id == id) return mission;
    }
    return nullptr;
}

// ---- Loading ----------------------------------------------------------------------------------

void MissionsManager::RecreateAllMissions(bool withClear) {
    if (withClear) clearRewardedMissionsAfterLoad = true;
    _allMissionsList = BuildAllMissions();
    // A load still under way is stopped first; otherwise it would go on and apply its ids
    // alongside the new one.
    if (_loadRoutine) StopRoutine(_loadRoutine);
    _loadRoutine = {};
    // The load state is set before the routine starts, because the routine updates it as it runs.
    _loading = true;
    _loadStage = 0;
    _pendingIds.reset();
    if (IsActiveAndEnabled()) _loadRoutine = StartRoutine(LoadRoutine());
    // Inactive: the same steps at once.
    if (!_loadRoutine && _loading) FinishLoad();
}

bool MissionsManager::IsLoading() const { return _loading; }

loom::Routine MissionsManager::LoadRoutine() {
    // The stage is raised before its step, and the routine pauses only after a step, so at each
    // pause it names the last step done. Stopped at the first pause it is 1, and FinishLoad still
    // takes the ids and applies them; at the second it is 2, and only the applying is left.
    _loadStage = 1;
    if (LoadRewardedMissions()) co_await loom::NextFrame{};
    _loadStage = 2;
    _pendingIds = TakeStoredCurrentMissions();
    if (_pendingIds) co_await loom::NextFrame{};
    _loadStage = 3;
    ApplyCurrentMissions(_pendingIds);
    _loading = false;
    _loadRoutine = {};
}

void MissionsManager::FinishLoad() {
    if (_loadRoutine) StopRoutine(_loadRoutine);
    _loadRoutine = {};
    if (_loadStage < 1) LoadRewardedMissions();
    if (_loadStage < 2) _pendingIds = TakeStoredCurrentMissions();
    if (_loadStage < 3) ApplyCurrentMissions(_pendingIds);
    _loadStage = 3;
    _loading = false;
}

bool MissionsManager::LoadRewardedMissions() {
    if (!loom::SecurePreferences::HasKey(kRewardedMissionsKey)) return false;
    _rewardedMissionIDs = KitchenManager::SplitList(loom::SecurePreferences::GetString(kRewardedMissionsKey));
    loom::Log::Debug(fmt::format("MissionsManager: Rewarded mission loaded - {} items", _rewardedMissionIDs.size()));
    // The clearing waits until the stored list has been read, so that the read cannot bring the
    // old ids back.
    if (clearRewardedMissionsAfterLoad) ClearRewardedMissions();
    return true;
}

std::optional<std::vector<std::string>> MissionsManager::TakeStoredCurrentMissions() {
    // When a clear is asked for, the stored rows are ignored, and ApplyCurrentMissions then
    // rebuilds them from the start of the list.
    if (clearRewardedMissionsAfterLoad || !loom::SecurePreferences::HasKey(kCurrentMissionsKey)) return std::nullopt;
    std::vector<std::string> ids = KitchenManager::SplitList(loom::SecurePreferences::GetString(kCurrentMissionsKey));
    loom::Log::Debug(fmt::format("MissionsManager: Current missions loaded - {} items", ids.size()));
    return ids;
}

void MissionsManager::ApplyCurrentMissions(const std::optional<std::vector<std::string>>& ids) {
    currentShowingMissionsList.clear();
    if (ids && ids->size() == static_cast<std::size_t>(kMaxMissionInCurrent)) {
        for (const std::string& id : *ids) {
            // An id without a mission is dropped and the later rows move up. With the third of
            // five ids unknown, the fourth and fifth become rows three and four, and
            // PrepareCurrentMissions fills the fifth.
            if (MissionPtr mission = FindMission(id)) currentShowingMissionsList.push_back(std::move(mission));
        }
        if (currentShowingMissionsList.size() == static_cast<std::size_t>(kMaxMissionInCurrent)) return;
    } else {
        loom::Log::Debug("MissionManager: Current missions was not saved, regenerating");
    }
    PrepareCurrentMissions();
}

void MissionsManager::PrepareCurrentMissions() {
    loom::Log::Debug("MissionsManager: Prepare current missions");
    // With a clear pending the rows take the first missions of the list, claimed or not. Otherwise
    // claimed ones are passed over, and so are those a partly restored list already holds.
    const bool skip = !clearRewardedMissionsAfterLoad;
    for (const MissionPtr& mission : _allMissionsList) {
        if (currentShowingMissionsList.size() >= static_cast<std::size_t>(kMaxMissionInCurrent)) break;
        if (skip && (IsRewarded(mission->id) || IsCurrent(mission->id))) continue;
        mission->rewardValue = GetRewardForMissionType(mission->taskType);
        currentShowingMissionsList.push_back(mission);
    }
    // Every mission claimed: the rows that are left show the sentinel, so the page always has five.
    while (currentShowingMissionsList.size() < static_cast<std::size_t>(kMaxMissionInCurrent)) {
        currentShowingMissionsList.push_back(MakeSentinelMission());
    }
    SaveCurrentMissions();
}

void MissionsManager::SaveCurrentMissions() const {
    std::vector<std::string> ids;
    for (const MissionPtr& mission : currentShowingMissionsList) {
        // Empty rows are left out, so the stored list can be shorter than five;
        // ApplyCurrentMissions takes only a full count and regenerates the rows otherwise.
        if (mission) ids.push_back(mission->id);
    }
    loom::SecurePreferences::SetString(kCurrentMissionsKey, KitchenManager::JoinList(ids));
}

void MissionsManager::SaveRewardedMissions() const {
    loom::SecurePreferences::SetString(kRewardedMissionsKey, KitchenManager::JoinList(_rewardedMissionIDs));
}

void MissionsManager::ClearRewardedMissions() {
    _rewardedMissionIDs.clear();
    // The emptied list is written as well, or the next load would read the old ids again.
    SaveRewardedMissions();
    loom::Log::Debug("MissionsManager: Rewarded missions cleared");
}

// ---- Progress, claims and replacement ---------------------------------------------------------

void MissionsManager::CheckMissionsForCompletition() {
    if (!_listsCreated) return;
    StatePersister* sp = State();
    bool solved = false;
    for (const MissionPtr& mission : currentShowingMissionsList) {
        if (!mission) continue;
        // Without a state object the progress keeps its last value and is still compared with the
        // target below.
        if (sp) {
            switch (mission->taskType) {
                // Progress is one less than the current level: a target of 120 is reached at level
                // 121.
                case TaskType::ReachLevelN: mission->currentProgress = static_cast<float>(sp->CurrentLevel() - 1); break;
                case TaskType::CookNBoorgers: mission->currentProgress = static_cast<float>(sp->BurgersCooked()); break;
                case TaskType::PlayForNdays: mission->currentProgress = static_cast<float>(sp->DaysPlayedARow()); break;
                case TaskType::UseHints: mission->currentProgress = static_cast<float>(sp->HintsUsed()); break;
                case TaskType::FillExtraBox: mission->currentProgress = static_cast<float>(sp->ExtraBoxesFilled()); break;
            }
        }
        // A float holds whole numbers exactly up to 16,777,216, so even the sentinel's target of
        // 10,000,000 compares without rounding.
        if (mission->currentProgress >= static_cast<float>(mission->targetValue)) solved = true;
    }
    _newMissionsSolved = solved;
}

// Must run before ChangeMissionAsSolvedToNext: once the row holds another mission, the id is no
// longer current and the claim would not be recorded.
void MissionsManager::MarkMissionAsRewarded(std::string_view id) {
    auto it = std::find_if(currentShowingMissionsList.begin(), currentShowingMissionsList.end(),
                           [id](const MissionPtr& m) { return m && m->id == id; });
    if (it == currentShowingMissionsList.end()) return;
    // A persistent mission stays in its row to be done again, so its id must not join the list
    // that keeps missions from being offered.
    if (!(*it)->persistent) {
        _rewardedMissionIDs.push_back((*it)->id);
        SaveRewardedMissions();
        loom::Log::Debug(fmt::format("MissionManager: Saved {} rewarded missions", _rewardedMissionIDs.size()));
    }
    // Cleared even if another row is done; the check at the end of ChangeMissionAsSolvedToNext
    // sets it again in that case.
    _newMissionsSolved = false;
}

void MissionsManager::ChangeMissionAsSolvedToNext(int missionIndex) {
    MissionPtr mission = GetCurrentMission(missionIndex);
    if (!mission) {
        loom::Log::Warning(fmt::format("MissionsManager: No mission in row {} (of {})", missionIndex,
                                       currentShowingMissionsList.size()));
        return;
    }
    if (mission->persistent) {
        mission->currentProgress = 0.0f;
        if (mission->taskType == TaskType::PlayForNdays) {
            // The counter has to go back too, because the check below copies it into the progress
            // and would show the mission as done again.
            if (StatePersister* sp = State()) sp->SetDaysPlayedARow(0);
        }
    } else {
        currentShowingMissionsList[static_cast<std::size_t>(missionIndex)] = GetNextMissionLikeThis(mission->taskType);
    }
    // The order matters: prices and the saved ids must cover the mission just put in the row, and
    // the check gives it its progress from the counter. It may already be done, which sets the
    // flag again.
    UpdatePricesInCurrentMissions();
    SaveCurrentMissions();
    CheckMissionsForCompletition();
}

MissionsManager::MissionPtr MissionsManager::GetNextMissionLikeThis(TaskType taskType) const {
    // The mission being replaced is still in its row, so it is never offered again.
    for (const MissionPtr& mission : _allMissionsList) {
        // The first match in list order wins; within a generated series that is the lowest target
        // left.
        if (mission->taskType == taskType && !IsRewarded(mission->id) && !IsCurrent(mission->id)) return mission;
    }
    for (const MissionPtr& mission : _allMissionsList) {
        if (!IsRewarded(mission->id) && !IsCurrent(mission->id)) return mission;
    }
    return MakeSentinelMission();
}

void MissionsManager::UpdatePricesInCurrentMissions() {
    for (const MissionPtr& mission : currentShowingMissionsList) {
        // The reward values are read from the state's settings on each call, so a changed setting
        // reaches missions that already hold a row.
        if (mission) mission->rewardValue = GetRewardForMissionType(mission->taskType);
    }
}
