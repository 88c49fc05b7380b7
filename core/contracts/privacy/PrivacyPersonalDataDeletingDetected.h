#pragma once

#include "core/ioc/IEvent.h"

namespace Modules::General::Abstraction::Privacy {

// Published on the event bus when the player's personal data was found deleted.
class PrivacyPersonalDataDeletingDetected : public Ioc::IEvent {};

MODULES_TYPE(PrivacyPersonalDataDeletingDetected,
             "Modules.General.Abstraction.Privacy.PrivacyPersonalDataDeletingDetected", .Bases<Ioc::IEvent>())

}  // namespace Modules::General::Abstraction::Privacy
