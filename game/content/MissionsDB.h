#pragma once

#include <string>
#include <string_view>
#include <vector>

// The static table of missions from which the missions manager builds the player's mission list.
class MissionsDB {
public:
    MissionsDB() = delete;

    enum class MissionTaskType : int {
        ReachLevelN = 0,
        CookNBoorgers = 1,
        PlayForNdays = 2,
        UseHints = 3,
        FillExtraBox = 4,
    };

    enum class MissionRewardType : int {
        Coin = 0,
    };

    // One mission. The table's rows are read-only; the missions manager works on copies.
    struct MissionStruct {
        MissionStruct(std::string id, std::string description, MissionTaskType taskType, MissionRewardType rewardType,
                      int targetValue, bool persistent);

        std::string id;           // the mission's identity
        std::string description;  // localisation term of the mission text
        int targetValue = 0;
        MissionRewardType rewardType = MissionRewardType::Coin;
        int rewardValue = 1;  // replaced by the reward of the task type
        MissionTaskType taskType = MissionTaskType::ReachLevelN;
        float currentProgress = 0.0f;
        bool persistent = false;  // a one-time mission

        bool operator==(const MissionStruct&) const = default;
    };

    // Id prefixes of the generated missions; the id is the prefix followed by the decimal target.
    static constexpr std::string_view kMissionReachLevelPrefix = "MissionReachLevel_";
    static constexpr std::string_view kMissionFillupBoxPrefix = "MissionFillUpBox_";
    static constexpr std::string_view kMissionCookBurgersPrefix = "MissionCookBurgers_";
    static constexpr std::string_view kMissionUseHintsIdPrefix = "MissionUseHints_";

    // Description terms.
    static constexpr std::string_view kReachLevelDescriptionId = "Missions/ReachLevel";
    static constexpr std::string_view kPlayForDaysDescriptionId = "Missions/PlayForDays";
    static constexpr std::string_view kFillExtraBoxDescriptionId = "Missions/FillExtraBox";
    static constexpr std::string_view kCookDescriptionId = "Missions/Cook";
    static constexpr std::string_view kUseHintsDescriptionId = "Missions/UseHints";

    // Highest targets of the generated series.
    static constexpr int kReachLevelMaxTarget = 1000;
    static constexpr int kFillUpBoxMaxTarget = 200;
    static constexpr int kCookBurgersMaxTarget = 390;
    static constexpr int kUseHintsMaxTarget = 6700;

    // The one-time missions (built once, on first use).
    static const std::vector<MissionStruct>& onetimeMissions();
    // The first missions of the repeating series, in order (built once, on first use).
    static const std::vector<MissionStruct>& multiMissions();
};
