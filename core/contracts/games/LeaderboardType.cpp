/*
 * Turns a leaderboard row choice into its member name for text output.
 */
#include "core/contracts/games/LeaderboardType.h"

namespace Modules::General::Abstraction::GooglePlayGameServices {

std::string ToString(LeaderboardType value) {
    switch (value) {
        case LeaderboardType::CurrentPlayer: return "CurrentPlayer";
        case LeaderboardType::Centered: return "Centered";
        case LeaderboardType::Top: return "Top";
    }
    // Reached when no case matched: a cast value of 5 gives "5".
    return std::to_string(static_cast<std::int32_t>(value));
}

}  // namespace Modules::General::Abstraction::GooglePlayGameServices
