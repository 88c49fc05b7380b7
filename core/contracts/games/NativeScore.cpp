/*
 * Converts a score's millisecond timestamp to a clock time and renders the score as one line of
 * text.
 */
#include "core/contracts/games/NativeScore.h"

namespace Modules::General::Abstraction::GooglePlayGameServices {

const std::chrono::system_clock::time_point NativeScore::UnixEpoch{};

std::chrono::system_clock::time_point NativeScore::Date() const {
    // A timestamp of 0, the field's default, gives the epoch itself.
    return UnixEpoch + std::chrono::milliseconds(timestampMillis);
}

std::string NativeScore::ToString() const {
    return "[NativeScore] score=" + std::to_string(score) + ", timestampMillis=" + std::to_string(timestampMillis) +
           ", displayScore=" + displayScore + ", playerId=" + playerId + ", rank=" + std::to_string(rank) + ".";
}

}  // namespace Modules::General::Abstraction::GooglePlayGameServices
