#pragma once

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "screens/missions/MissionController.h"

namespace loom {
class Animator;
}  // namespace loom
class MissionsManager;

// The Missions page of the start scene: one row per current mission of the missions manager (row i
// shows current mission i). A claim marks the mission rewarded, pays its coins through the coin
// counter (flying from the claim button), hands the row to the manager for its next mission and
// sends the row out and back in with that mission.
class MissionsViewController : public loom::Component {
public:
    using MissionPtr = MissionController::MissionPtr;

    static constexpr float kRewardLabelDelay = 0.5f;
    // Rewards up to this many coins fly one coin a coin; larger ones one coin for kLargeRewardFactor.
    static constexpr int kSmallRewardLimit = 10;
    static constexpr int kLargeRewardFactor = 5;

    std::vector<loom::Handle<MissionController>> missionControllers;  // the rows, in row order
    loom::Handle<loom::Animator> animator;  // "RightAppear" / "LeftAppear"

    // How many coins make one flying coin for a reward.
    static int RewardFactor(int rewardValue) { return rewardValue <= kSmallRewardLimit ? 1 : kLargeRewardFactor; }

    // Every row takes the manager's current mission of its position and shows it.
    void FillMissionControllers();
    // The claim button of row `buttonIndex`.
    void ClaimButtonPressed(int buttonIndex);
    void RewardMission(const MissionPtr& mission, int buttonIndex);
    void AfterRewardActions(int buttonIndex);
    void AnimateReward(int missionIndex);

protected:
    void Start() override;

private:
    MissionsManager* Manager();
    MissionController* Row(int index) const;

    loom::Handle<MissionsManager> _mm;
};
