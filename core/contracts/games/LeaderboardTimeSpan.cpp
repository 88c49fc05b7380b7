/*
 * Turns a time span into its member name for text output.
 */
#include "core/contracts/games/LeaderboardTimeSpan.h"

namespace Modules::General::Abstraction::GooglePlayGameServices {

std::string ToString(LeaderboardTimeSpan value) {
    switch (value) {
        case LeaderboardTimeSpan::Daily: return "Daily";
        case LeaderboardTimeSpan::Weekly: return "Weekly";
        case LeaderboardTimeSpan::AllTime: return "AllTime";
    }
    // Reached when no case matched: a cast value of 7 gives "7".
    return std::to_string(static_cast<std::int32_t>(value));
}

}  // namespace Modules::General::Abstraction::GooglePlayGameServices
