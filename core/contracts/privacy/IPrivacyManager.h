#pragma once

#include "core/system/TypeBuilder.h"

namespace Modules::General::Abstraction {

// Marks the consent service.
class IPrivacyManager {
public:
    virtual ~IPrivacyManager() = default;
};

MODULES_INTERFACE(IPrivacyManager, "Modules.General.Abstraction.IPrivacyManager")

}  // namespace Modules::General::Abstraction
