#pragma once

#include "core/contracts/privacy/IPrivacyPopupContentTexts.h"

namespace Modules::General::Abstraction::Privacy {

// The base of popup text sets: OfType picks the set of a popup type.
class PrivacyPopupContentTexts : public IPrivacyPopupContentTexts {
public:
    // None gives empty, First and Second their sets; any other value raises ArgumentOutOfRangeException
    // for the argument "systemPopupType".
    std::shared_ptr<PopupContentTexts> OfType(SystemPopupType systemPopupType) override;
};

MODULES_TYPE(PrivacyPopupContentTexts, "Modules.General.Abstraction.Privacy.PrivacyPopupContentTexts",
             .Abstract().Bases<IPrivacyPopupContentTexts>())

}  // namespace Modules::General::Abstraction::Privacy
