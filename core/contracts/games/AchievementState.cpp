/*
 * Gives the state of an achievement as readable text.
 */
#include "core/contracts/games/AchievementState.h"

namespace Modules::General::Abstraction::GooglePlayGameServices {

std::string ToString(AchievementState value) {
    switch (value) {
        case AchievementState::Unlocked: return "Unlocked";
        case AchievementState::Revealed: return "Revealed";
        case AchievementState::Hidden: return "Hidden";
    }
    // With no default case above, compilers can warn about a member left out; a cast 3 gives "3".
    return std::to_string(static_cast<std::int32_t>(value));
}

}  // namespace Modules::General::Abstraction::GooglePlayGameServices
