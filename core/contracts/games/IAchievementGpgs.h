#pragma once

#include <string>

#include "core/contracts/games/SocialPlatform.h"

namespace Modules::General::Abstraction::GooglePlayGameServices {

// An achievement with its description.
class IAchievementGpgs : public virtual SocialPlatforms::IAchievementDescription,
                         public virtual SocialPlatforms::IAchievement {
public:
    virtual bool IsIncremental() const = 0;
    // Both bases name an id and a hidden flag; an achievement has one of each.
    std::string Id() const override = 0;
    bool Hidden() const override = 0;
};

MODULES_INTERFACE(IAchievementGpgs, "Modules.General.Abstraction.GooglePlayGameServices.IAchievementGpgs",
                  .Bases<SocialPlatforms::IAchievementDescription, SocialPlatforms::IAchievement>())

}  // namespace Modules::General::Abstraction::GooglePlayGameServices
