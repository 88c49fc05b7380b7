/*
 * Builds two fixed lists of missions on first request and hands out references to them, so all
 * callers share the same rows. One list holds a single row written out in full. The other is
 * assembled by small lambdas that pass a target to one helper, which derives the id from prefix
 * and target. Fields the constructor does not take keep their defaults, progress 0 and reward
 * value 1.
 */
#include "game/content/MissionsDB.h"

#include <utility>

MissionsDB::MissionStruct::MissionStruct(std::string id, std::string description, MissionTaskType taskType,
                                         MissionRewardType rewardType, int targetValue, bool persistent)
    : id(std::move(id)),
      description(std::move(description)),
      targetValue(targetValue),
      rewardType(rewardType),
      taskType(taskType),
      persistent(persistent) {}

namespace {

// box(5) becomes the id "MissionFillUpBox_5" with target 5. Prefixes must differ between series,
// or two rows with equal targets would share an id.
MissionsDB::MissionStruct Series(std::string_view prefix, std::string_view description,
                                 MissionsDB::MissionTaskType task, int target) {
    return {std::string(prefix) + std::to_string(target), std::string(description), task,
            MissionsDB::MissionRewardType::Coin, target, false};
}

}  // namespace

const std::vector<MissionsDB::MissionStruct>& MissionsDB::onetimeMissions() {
    static const std::vector<MissionStruct> missions{
        {"PlayForDays", std::string(kPlayForDaysDescriptionId), MissionTaskType::PlayForNdays, MissionRewardType::Coin,
         1, true},
    };
    return missions;
}

const std::vector<MissionsDB::MissionStruct>& MissionsDB::multiMissions() {
    static const std::vector<MissionStruct> missions = [] {
        using T = MissionTaskType;
        const auto box = [](int t) { return Series(kMissionFillupBoxPrefix, kFillExtraBoxDescriptionId, T::FillExtraBox, t); };
        const auto cook = [](int t) { return Series(kMissionCookBurgersPrefix, kCookDescriptionId, T::CookNBoorgers, t); };
        const auto level = [](int t) { return Series(kMissionReachLevelPrefix, kReachLevelDescriptionId, T::ReachLevelN, t); };
        const auto hints = [](int t) { return Series(kMissionUseHintsIdPrefix, kUseHintsDescriptionId, T::UseHints, t); };
        // Targets rise down each column, and callers receive the rows in exactly this order.
        return std::vector<MissionStruct>{
            box(1),  cook(1),  level(10), hints(10),  //
            box(5),  cook(5),  level(20), hints(25),  //
            box(10), cook(10), level(30), hints(50),  //
            box(15), cook(20), level(50), hints(100),
        };
    }();
    return missions;
}
