#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "core/contracts/games/AchievementState.h"
#include "core/contracts/games/AchievementType.h"
#include "core/system/FieldList.h"

namespace Modules::General::Abstraction::GooglePlayGameServices {

// One achievement as the native games plug-in reports it (a JSON object whose keys are the field names).
class NativeAchievement {
public:
    std::string id;
    std::string name;
    std::string description;
    std::int64_t xpValue = 0;
    AchievementState state = AchievementState::Unlocked;
    AchievementType type = AchievementType::Standart;
    // Milliseconds since the Unix epoch.
    std::int64_t lastUpdatedTimestamp = 0;
    std::int32_t currentSteps = 0;
    std::int32_t totalSteps = 0;
    std::string revealedImageUri;
    std::string unlockedImageUri;

    // 1970-01-01 00:00:00 UTC.
    static const std::chrono::system_clock::time_point UnixEpoch;

    std::chrono::system_clock::time_point LastReportedDate() const;

    // "[NativeAchievement] id=..., name=..., ..." for log lines.
    std::string ToString() const;

    MODULES_FIELDS(NativeAchievement, id, name, description, xpValue, state, type, lastUpdatedTimestamp, currentSteps,
                   totalSteps, revealedImageUri, unlockedImageUri)
};

}  // namespace Modules::General::Abstraction::GooglePlayGameServices
