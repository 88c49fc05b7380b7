#pragma once

#include <string>

#include "core/startup/IInitializableService.h"
#include "core/startup/InitQueueServiceAttribute.h"
#include "core/system/TypeBuilder.h"
#include "engine/runtime/Component.h"

// A sample of the start-up queue; nothing in the running program starts it. See TestInitializationQueue.
namespace Modules::General::Samples {

class IServiceC {
public:
    virtual ~IServiceC() = default;
    // The name of the scene object that carries the service.
    virtual std::string ObjectName() const = 0;
};
MODULES_INTERFACE(IServiceC, "Modules.General.Samples.IServiceC")

// A component made from an object template, started first (order -1).
class ServiceC : public loom::Component, public IServiceC, public IInitializableService {
public:
    void InitializeService(Ioc::IServiceContainer& container, CompleteCallback onCompleteCallback,
                           ErrorCallback onErrorCallback) override;
    std::string ObjectName() const override;
};

MODULES_TYPE(ServiceC, "Modules.General.Samples.ServiceC", .Bases<IServiceC, IInitializableService>()
             .NoPublicConstructor().Attribute(InitQueueServiceAttribute::Of<IServiceC>(-1)))

}  // namespace Modules::General::Samples
