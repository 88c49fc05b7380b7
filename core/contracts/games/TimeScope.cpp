/*
 * Turns a time scope into its member name for text output.
 */
#include "core/contracts/games/TimeScope.h"

namespace Modules::General::Abstraction::GooglePlayGameServices {

std::string ToString(TimeScope value) {
    switch (value) {
        case TimeScope::Today: return "Today";
        case TimeScope::Week: return "Week";
        case TimeScope::AllTime: return "AllTime";
    }
    // Reached when no case matched: a cast value of 3 gives "3".
    return std::to_string(static_cast<std::int32_t>(value));
}

}  // namespace Modules::General::Abstraction::GooglePlayGameServices
