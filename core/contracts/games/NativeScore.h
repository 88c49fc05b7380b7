#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "core/system/FieldList.h"

namespace Modules::General::Abstraction::GooglePlayGameServices {

// One leaderboard score as the native games plug-in reports it.
struct NativeScore {
    std::int64_t score = 0;
    // Milliseconds since the Unix epoch.
    std::int64_t timestampMillis = 0;
    std::string displayScore;
    std::string playerId;
    std::int64_t rank = 0;

    // 1970-01-01 00:00:00 UTC.
    static const std::chrono::system_clock::time_point UnixEpoch;

    std::chrono::system_clock::time_point Date() const;

    // "[NativeScore] score=..., timestampMillis=..., ..." for log lines.
    std::string ToString() const;

    bool operator==(const NativeScore&) const = default;

    MODULES_FIELDS(NativeScore, score, timestampMillis, displayScore, playerId, rank)
};

}  // namespace Modules::General::Abstraction::GooglePlayGameServices
