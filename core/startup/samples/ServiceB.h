#pragma once

#include "core/startup/IInitializableService.h"
#include "core/startup/InitQueueServiceAttribute.h"
#include "core/system/TypeBuilder.h"

// A sample of the start-up queue; nothing in the running program starts it. See TestInitializationQueue.
namespace Modules::General::Samples {

class IServiceB {
public:
    virtual ~IServiceB() = default;
    virtual void Test() = 0;
};
MODULES_INTERFACE(IServiceB, "Modules.General.Samples.IServiceB")

// A plain class started at order 1, before ServiceA although it is added after it.
class ServiceB : public IServiceB, public IInitializableService {
public:
    ServiceB();
    void InitializeService(Ioc::IServiceContainer& container, CompleteCallback onCompleteCallback,
                           ErrorCallback onErrorCallback) override;
    void Test() override;
};

MODULES_TYPE(ServiceB, "Modules.General.Samples.ServiceB", .Bases<IServiceB, IInitializableService>()
             .Attribute(InitQueueServiceAttribute::Of<IServiceB>(1)))

}  // namespace Modules::General::Samples
