#pragma once

#include "core/system/TypeBuilder.h"

namespace Modules::General::Abstraction {

// The consent window the player may open again from the settings screen, offered by the consent
// service of the start-up queue. Main thread only.
class IPrivacyWindow {
public:
    virtual ~IPrivacyWindow() = default;
    // The consent window applies to this player (a user the consent rules cover).
    virtual bool IsCmpAvailableForUser() const = 0;
    // Shows the consent window, marked as opened from the settings.
    virtual void ShowCmpWindowFromSettings() = 0;
};

MODULES_INTERFACE(IPrivacyWindow, "Modules.General.Abstraction.IPrivacyWindow")

}  // namespace Modules::General::Abstraction
