/*
 * Extends the general leaderboard with a readable and writable LeaderboardType and a separate load
 * of the local user's score.
 */
#pragma once

#include <functional>
#include "core/contracts/games/LeaderboardType.h"
#include "core/contracts/games/SocialPlatform.h"

namespace Modules::General::Abstraction::GooglePlayGameServices {

class ILeaderboardGpgs : public virtual SocialPlatforms::ILeaderboard {
public:
    virtual LeaderboardType GetLeaderboardType() const = 0;
    virtual void SetLeaderboardType(LeaderboardType value) = 0;
    // Reports through a bool callback, taken by value so that an implementor can keep it after the
    // call returns.
    virtual void LoadLocalUserScore(std::function<void(bool)> callback) = 0;
};

MODULES_INTERFACE(ILeaderboardGpgs, "Modules.General.Abstraction.GooglePlayGameServices.ILeaderboardGpgs",
                  .Bases<SocialPlatforms::ILeaderboard>())

}  // namespace Modules::General::Abstraction::GooglePlayGameServices
