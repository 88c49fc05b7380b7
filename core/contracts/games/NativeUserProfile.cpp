/*
 * Renders a player profile as one line of text; empty fields stay visible as a label with nothing
 * after it.
 */
#include "core/contracts/games/NativeUserProfile.h"

namespace Modules::General::Abstraction::GooglePlayGameServices {

std::string NativeUserProfile::ToString() const {
    return "[NativeUserProfile] id = " + id + ", name = " + name + ", displayName = " + displayName +
           ", title = " + title + ", iconImageUri = " + iconImageUri + ", hiResImageUri = " + hiResImageUri + ".";
}

}  // namespace Modules::General::Abstraction::GooglePlayGameServices
