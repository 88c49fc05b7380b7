#pragma once

#include <functional>

#include "core/system/TypeBuilder.h"

namespace Modules::General::InAppUpdate {

// The start-up check of the store's application version.
class IInAppUpdateChecker {
public:
    virtual ~IInAppUpdateChecker() = default;
    // Runs the check and reports its outcome.
    virtual void CheckForUpdates(std::function<void(bool)> callback) = 0;
};

MODULES_INTERFACE(IInAppUpdateChecker, "Modules.General.InAppUpdate.IInAppUpdateChecker")

}  // namespace Modules::General::InAppUpdate
