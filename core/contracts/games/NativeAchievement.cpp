/*
 * Converts the reported millisecond timestamp to a clock time and renders the record as one line
 * of text.
 */
#include "core/contracts/games/NativeAchievement.h"

namespace Modules::General::Abstraction::GooglePlayGameServices {

// A value-initialised time_point is the clock's own epoch.
const std::chrono::system_clock::time_point NativeAchievement::UnixEpoch{};

std::chrono::system_clock::time_point NativeAchievement::LastReportedDate() const {
    // A timestamp of 1500 gives 1.5 seconds after the epoch.
    return UnixEpoch + std::chrono::milliseconds(lastUpdatedTimestamp);
}

std::string NativeAchievement::ToString() const {
    std::string text = "[NativeAchievement] ";
    text += "id=" + id + ", name=" + name + ", description=" + description + ", ";
    // The namespace qualifier is required: inside this method a bare ToString finds the member,
    // which takes no arguments.
    text += "xpValue=" + std::to_string(xpValue) + ", state=" + GooglePlayGameServices::ToString(state) +
            ", type=" + GooglePlayGameServices::ToString(type) + ", ";
    text += "lastUpdatedTimestamp=" + std::to_string(lastUpdatedTimestamp) + ", steps=" + std::to_string(currentSteps) +
            "/" + std::to_string(totalSteps) + ", ";
    text += "revealedImageUri=" + revealedImageUri + ", unlockedImageUri=" + unlockedImageUri + ".";
    return text;
}

}  // namespace Modules::General::Abstraction::GooglePlayGameServices
