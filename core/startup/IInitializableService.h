#pragma once

#include <functional>

#include "core/startup/InitializationStatus.h"
#include "core/system/TypeBuilder.h"

namespace Modules::General::Ioc {
class IServiceContainer;
}

namespace Modules::General {

// The start-up contract of a queued service: it does its start-up work and then calls exactly one of
// the two callbacks, completion, or the error callback with itself and a status (Warning lets the queue
// go on, any other status stops it).
class IInitializableService {
public:
    using CompleteCallback = std::function<void()>;
    using ErrorCallback = std::function<void(IInitializableService* service, InitializationStatus status)>;

    virtual ~IInitializableService() = default;

    virtual void InitializeService(Ioc::IServiceContainer& container,
                                   CompleteCallback onCompleteCallback, ErrorCallback onErrorCallback) = 0;
};

MODULES_INTERFACE(IInitializableService, "Modules.General.IInitializableService")

}  // namespace Modules::General
