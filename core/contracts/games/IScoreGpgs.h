/*
 * Gives games service scores a type of their own while adding nothing to the general IScore
 * contract.
 */
#pragma once

#include "core/contracts/games/SocialPlatform.h"

namespace Modules::General::Abstraction::GooglePlayGameServices {

class IScoreGpgs : public virtual SocialPlatforms::IScore {};

MODULES_INTERFACE(IScoreGpgs, "Modules.General.Abstraction.GooglePlayGameServices.IScoreGpgs",
                  .Bases<SocialPlatforms::IScore>())

}  // namespace Modules::General::Abstraction::GooglePlayGameServices
