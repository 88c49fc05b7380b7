#pragma once

#include <cstdint>
#include <vector>

#include "core/contracts/abtest/AbTestDataFields.h"
#include "core/contracts/advertising/RewardedVideoPlacementSettings.h"
#include "core/contracts/advertising/RewardedVideoShowingAdsState.h"

namespace Modules::General::Abstraction {

// The rewarded-video behaviour of one rewarded placement by player level.
class AbTestRvSettings {
public:
    using States = std::vector<RewardedVideoShowingAdsState>;

    static constexpr float DefaultRewardValue = 50.0f;

    // RewardedMain None, FreeReward, None, Rewarded; RewardedLoop Rewarded, None; reward 50.
    AbTestRvSettings();

    // The state at player levels 1 to its length: level n takes entry n.
    const std::vector<RewardedVideoShowingAdsState>& RewardedMain() const { return rewardedMain_; }
    void SetRewardedMain(std::vector<RewardedVideoShowingAdsState> value) { rewardedMain_ = std::move(value); }
    // The states that repeat once RewardedMain is used up.
    const std::vector<RewardedVideoShowingAdsState>& RewardedLoop() const { return rewardedLoop_; }
    void SetRewardedLoop(std::vector<RewardedVideoShowingAdsState> value) { rewardedLoop_ = std::move(value); }
    float RewardValue() const { return rewardValue_; }
    void SetRewardValue(float value) { rewardValue_ = value; }

    // The state at a player level (counted from 1): entry n of RewardedMain, then entry
    // (n - length of RewardedMain - 1) modulo the length of RewardedLoop; None when the loop is empty.
    // Levels below 1 count as level 1.
    RewardedVideoShowingAdsState StateForLevel(std::int32_t level) const;
    // The placement settings at a player level: StateForLevel and RewardValue.
    RewardedVideoPlacementSettings PlacementSettingsForLevel(std::int32_t level) const;

    MODULES_PROPERTY_FIELDS(AbTestRvSettings, MODULES_PROPERTY_FIELD(AbTestRvSettings, States, RewardedMain),
                            MODULES_PROPERTY_FIELD(AbTestRvSettings, States, RewardedLoop),
                            MODULES_PROPERTY_FIELD(AbTestRvSettings, float, RewardValue))

private:
    std::vector<RewardedVideoShowingAdsState> rewardedMain_;
    std::vector<RewardedVideoShowingAdsState> rewardedLoop_;
    float rewardValue_ = DefaultRewardValue;
};

MODULES_TYPE(AbTestRvSettings, "Modules.General.Abstraction.AbTestRvSettings")

}  // namespace Modules::General::Abstraction
