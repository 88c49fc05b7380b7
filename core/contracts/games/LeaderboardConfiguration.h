/*
 * Plain value that bundles a row choice, a time scope and a row count; equality compares the three
 * fields.
 */
#pragma once

#include <cstdint>

#include "core/contracts/games/LeaderboardType.h"
#include "core/contracts/games/TimeScope.h"

namespace Modules::General::Abstraction::GooglePlayGameServices {

// Which rows of a leaderboard to load.
struct LeaderboardConfiguration {
    LeaderboardType leaderboardType = LeaderboardType::CurrentPlayer;
    TimeScope timeScope = TimeScope::Today;
    // A default-constructed configuration asks for zero rows, so set this explicitly.
    std::int32_t rowCount = 0;

    bool operator==(const LeaderboardConfiguration&) const = default;
};

}  // namespace Modules::General::Abstraction::GooglePlayGameServices
