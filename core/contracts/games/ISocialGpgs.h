/*
 * Extends the general social platform with activation, sign-out, a server auth code, permissions
 * and typed leaderboard loading. Permission requests and score loads answer through callbacks,
 * while the other operations return directly. Code that needs just the general operations can work
 * with the ISocialPlatform base.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/games/GooglePermission.h"
#include "core/contracts/games/LeaderboardConfiguration.h"
#include "core/contracts/games/LeaderboardType.h"
#include "core/contracts/games/SocialPlatform.h"

namespace Modules::General::Abstraction::GooglePlayGameServices {

// Sign-in and leaderboards of the games service.
class ISocialGpgs : public virtual SocialPlatforms::ISocialPlatform {
public:
    using ScoresCallback = std::function<void(const std::vector<std::shared_ptr<SocialPlatforms::IScore>>&)>;

    virtual bool IsRequestedAuthCode() const = 0;
    // Returned by value, so editing the result changes nothing until it is passed to
    // SetLeaderboardConfiguration.
    virtual LeaderboardConfiguration GetLeaderboardConfiguration() const = 0;
    virtual void SetLeaderboardConfiguration(const LeaderboardConfiguration& value) = 0;
    virtual void Activate() = 0;
    virtual void SignOut() = 0;
    virtual std::string GetServerAuthCode() = 0;
    virtual bool HasPermission(GooglePermission permission) = 0;
    virtual void RequestPermission(GooglePermission permission, std::function<void(bool)> callback) = 0;
    // Declaring this overload would hide the LoadScores overloads of the base, which is why the
    // using declaration after it brings them back.
    virtual void LoadScores(const std::string& leaderboardID, LeaderboardType leaderboardType, TimeScope timeScope,
                            std::int32_t rowCount, ScoresCallback callback) = 0;
    using SocialPlatforms::ISocialPlatform::LoadScores;
};

MODULES_INTERFACE(ISocialGpgs, "Modules.General.Abstraction.GooglePlayGameServices.ISocialGpgs",
                  .Bases<SocialPlatforms::ISocialPlatform>())

}  // namespace Modules::General::Abstraction::GooglePlayGameServices
