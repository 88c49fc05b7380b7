#pragma once

#include <functional>

#include "core/contracts/privacy/UserAuthorizationStatus.h"
#include "core/system/TypeBuilder.h"

namespace Modules::General::Abstraction {

// The tracking authorisation.
class IAtTrackingManager {
public:
    virtual ~IAtTrackingManager() = default;
    virtual UserAuthorizationStatus AuthorizationStatus() const = 0;
    // Settles the tracking authorisation and then calls the callback.
    virtual void Initialize(std::function<void()> onCompleteCallback) = 0;
};

MODULES_INTERFACE(IAtTrackingManager, "Modules.General.Abstraction.IAtTrackingManager")

}  // namespace Modules::General::Abstraction
