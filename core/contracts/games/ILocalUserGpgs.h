/*
 * Merges the games service profile with the general local user and adds no members. IUserProfile
 * is reached by more than one path, and virtual inheritance keeps it a single subobject.
 */
#pragma once

#include "core/contracts/games/IUserProfileGpgs.h"
#include "core/contracts/games/SocialPlatform.h"

namespace Modules::General::Abstraction::GooglePlayGameServices {

// The signed-in player of the games service.
class ILocalUserGpgs : public virtual IUserProfileGpgs,
                       public virtual SocialPlatforms::IUserProfile,
                       public virtual SocialPlatforms::ILocalUser {};

MODULES_INTERFACE(ILocalUserGpgs, "Modules.General.Abstraction.GooglePlayGameServices.ILocalUserGpgs",
                  .Bases<IUserProfileGpgs, SocialPlatforms::IUserProfile, SocialPlatforms::ILocalUser>())

}  // namespace Modules::General::Abstraction::GooglePlayGameServices
