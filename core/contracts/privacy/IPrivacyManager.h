#pragma once

#include "core/system/TypeBuilder.h"

namespace Modules::General::Abstraction {

// The consent service. A settings screen asks it whether the player may open the consent dialog again
// (only where the player is under the GDPR) and opens it; a consent service without a dialog keeps
// the defaults.
class IPrivacyManager {
public:
    virtual ~IPrivacyManager() = default;
    virtual bool IsCmpAvailableForUser() const { return false; }
    virtual void ShowCmpWindowFromSettings() {}
};

MODULES_INTERFACE(IPrivacyManager, "Modules.General.Abstraction.IPrivacyManager")

}  // namespace Modules::General::Abstraction
