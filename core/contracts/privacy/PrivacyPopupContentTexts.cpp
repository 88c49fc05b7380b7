/*
 * Maps a popup type to its text set and treats a number outside the enum as a caller error.
 */
#include "core/contracts/privacy/PrivacyPopupContentTexts.h"

#include <string>

#include "core/system/Exceptions.h"

namespace Modules::General::Abstraction::Privacy {

std::shared_ptr<PopupContentTexts> PrivacyPopupContentTexts::OfType(SystemPopupType systemPopupType) {
    switch (systemPopupType) {
        case SystemPopupType::None: return nullptr;
        case SystemPopupType::First: return FirstSystemPopupContentTexts();
        case SystemPopupType::Second: return SecondSystemPopupContentTexts();
    }
    // Reached only by a number that names no member: 7 gives a message ending "Actual value was
    // 7.".
    throw ArgumentOutOfRangeException(
        "systemPopupType", "Specified argument was out of the range of valid values. (Parameter 'systemPopupType')\n"
                           "Actual value was " + ToString(systemPopupType) + ".");
}

}  // namespace Modules::General::Abstraction::Privacy
