/*
 * Gives games service profiles a distinct type without adding operations; ILocalUserGpgs builds on
 * it for the signed-in player.
 */
#pragma once

#include "core/contracts/games/SocialPlatform.h"

namespace Modules::General::Abstraction::GooglePlayGameServices {

class IUserProfileGpgs : public virtual SocialPlatforms::IUserProfile {};

MODULES_INTERFACE(IUserProfileGpgs, "Modules.General.Abstraction.GooglePlayGameServices.IUserProfileGpgs",
                  .Bases<SocialPlatforms::IUserProfile>())

}  // namespace Modules::General::Abstraction::GooglePlayGameServices
