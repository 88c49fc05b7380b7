/*
 * Gives a games service permission as readable text.
 */
#include "core/contracts/games/GooglePermission.h"

namespace Modules::General::Abstraction::GooglePlayGameServices {

std::string ToString(GooglePermission value) {
    switch (value) {
        case GooglePermission::Profile: return "Profile";
        case GooglePermission::DriveAppFolder: return "DriveAppFolder";
        case GooglePermission::GamesLite: return "GamesLite";
    }
    // The cast is required because a scoped enum does not convert to an integer by itself; 4 gives
    // "4".
    return std::to_string(static_cast<std::int32_t>(value));
}

}  // namespace Modules::General::Abstraction::GooglePlayGameServices
