/*
 * Turns a popup type into text for messages, falling back to the number, so a value cast from 7
 * gives "7".
 */
#include "core/contracts/privacy/SystemPopupType.h"

namespace Modules::General::Abstraction::Privacy {

std::string ToString(SystemPopupType value) {
    switch (value) {
        case SystemPopupType::None: return "None";
        case SystemPopupType::First: return "First";
        case SystemPopupType::Second: return "Second";
    }
    return std::to_string(static_cast<std::int32_t>(value));
}

}  // namespace Modules::General::Abstraction::Privacy
