#pragma once

#include "core/ioc/IEvent.h"

namespace Modules::General::Abstraction::Privacy {

// Published on the event bus when the first consent popup may be shown.
class PrivacyFirstGdprPopupReadyToShow : public Ioc::IEvent {};

MODULES_TYPE(PrivacyFirstGdprPopupReadyToShow, "Modules.General.Abstraction.Privacy.PrivacyFirstGdprPopupReadyToShow",
             .Bases<Ioc::IEvent>())

}  // namespace Modules::General::Abstraction::Privacy
