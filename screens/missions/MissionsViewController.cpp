/*
 * Shows the manager's current missions in the page's rows and carries a claim through to its
 * payment. A press passes two checks, one on the row and one against the manager, before the
 * mission is marked rewarded. Then the coins are paid, the manager moves that position on, and the
 * row flies out to return with the next mission. The rows and the manager share one index, so
 * their order must match.
 */
#include "screens/missions/MissionsViewController.h"

#include "engine/os/Log.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/CoinCounter.h"
#include "screens/missions/MissionsManager.h"
#include "screens/boot/ScreensToolbox.h"

void MissionsViewController::Start() { FillMissionControllers(); }

MissionsManager* MissionsViewController::Manager() {
    // Looked up on first use and kept; while the lookup gives nothing, each call tries again.
    if (!_mm) _mm = ScreensToolbox::Missions();
    return _mm.Get();
}

MissionController* MissionsViewController::Row(int index) const {
    if (index < 0 || index >= static_cast<int>(missionControllers.size())) return nullptr;
    return missionControllers[static_cast<std::size_t>(index)].Get();
}

void MissionsViewController::FillMissionControllers() {
    MissionsManager* manager = Manager();
    for (std::size_t i = 0; i < missionControllers.size(); ++i) {
        MissionController* row = missionControllers[i].Get();
        if (!row) continue;
        const int index = static_cast<int>(i);
        row->rowIndex = index;
        // A row on its way out keeps the claimed mission until it is out of view.
        if (row->Moving()) continue;
        // Without a manager the row is given no mission, but is still told to update.
        row->currentMission = manager ? manager->GetCurrentMission(index) : nullptr;
        row->UpdateValuesFromCurrentMission();
    }
}

void MissionsViewController::ClaimButtonPressed(int buttonIndex) {
    MissionController* row = Row(buttonIndex);
    // A moving row still holds the mission it was claimed for, so a second press during the flight
    // stops here.
    if (!row || row->Moving() || !row->currentMission) return;
    RewardMission(row->currentMission, buttonIndex);
}

void MissionsViewController::RewardMission(const MissionPtr& mission, int buttonIndex) {
    MissionsManager* manager = Manager();
    // Only the mission the manager holds in that row, with its target reached, is paid: a press that
    // arrives late (the row already refilled, the record replaced) pays nothing.
    if (!manager || !mission || manager->GetCurrentMission(buttonIndex) != mission || !MissionController::IsDone(*mission)) {
        loom::Log::Warning("MissionsViewController: claim of a mission that is not claimable ignored");
        return;
    }
    // From a button press, `mission` refers to the row's own `currentMission`, so it is read here
    // and not after the steps below, which set the row changing.
    manager->MarkMissionAsRewarded(mission->id);
    AfterRewardActions(buttonIndex);
}

void MissionsViewController::AfterRewardActions(int buttonIndex) {
    MissionController* row = Row(buttonIndex);
    // Comes before the fly-away because the coins start from the claim button's position, which
    // has to be read while the row is in place.
    AnimateReward(buttonIndex);
    MissionsManager* manager = Manager();
    if (manager) manager->ChangeMissionAsSolvedToNext(buttonIndex);
    if (!row) return;
    row->nextMission = manager ? manager->GetCurrentMission(buttonIndex) : nullptr;
    row->FlyAwayAndChangeToNextMission();
}

void MissionsViewController::AnimateReward(int missionIndex) {
    MissionController* row = Row(missionIndex);
    if (!row || !row->currentMission) return;
    const int reward = row->currentMission->rewardValue;
    if (CoinCounter* coins = CoinCounter::Current()) {
        // The factor sets how many coins fly: a reward of 10 gives factor 1 and ten flying coins,
        // a reward of 25 gives factor 5 and five.
        coins->AnimateAndReward(reward, row->GetClaimButtonPosition(), RewardFactor(reward), nullptr, false, kRewardLabelDelay);
        return;
    }
    // No counter on screen: the coins still count.
    Toolbox* toolbox = Toolbox::Instance();
    if (StatePersister* sp = toolbox ? toolbox->statePersister.Get() : nullptr) sp->AddCoins(reward);
}
