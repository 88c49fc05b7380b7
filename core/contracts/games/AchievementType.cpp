/*
 * Gives the kind of an achievement as text, keeping the member's spelling.
 */
#include "core/contracts/games/AchievementType.h"

namespace Modules::General::Abstraction::GooglePlayGameServices {

std::string ToString(AchievementType value) {
    switch (value) {
        case AchievementType::Standart: return "Standart";
        case AchievementType::Incremental: return "Incremental";
    }
    // Values outside the two members end up here; 2 gives "2".
    return std::to_string(static_cast<std::int32_t>(value));
}

}  // namespace Modules::General::Abstraction::GooglePlayGameServices
