#pragma once

#include "core/startup/IInitializableService.h"
#include "core/startup/InitQueueServiceAttribute.h"
#include "core/system/TypeBuilder.h"

// A sample of the start-up queue; nothing in the running program starts it. See TestInitializationQueue.
namespace Modules::General::Samples {

class IServiceA {
public:
    virtual ~IServiceA() = default;
    virtual void Test() = 0;
};
MODULES_INTERFACE(IServiceA, "Modules.General.Samples.IServiceA")

// A plain class started at order 10: its start logs "ServiceA:: register" and completes.
class ServiceA : public IServiceA, public IInitializableService {
public:
    ServiceA();
    void InitializeService(Ioc::IServiceContainer& container, CompleteCallback onCompleteCallback,
                           ErrorCallback onErrorCallback) override;
    void Test() override;
};

MODULES_TYPE(ServiceA, "Modules.General.Samples.ServiceA", .Bases<IServiceA, IInitializableService>()
             .Attribute(InitQueueServiceAttribute::Of<IServiceA>(10)))

// The test double of ServiceA, under the same order and binding; it logs only from Test.
class ServiceAMock : public IServiceA, public IInitializableService {
public:
    void InitializeService(Ioc::IServiceContainer& container, CompleteCallback onCompleteCallback,
                           ErrorCallback onErrorCallback) override;
    void Test() override;
};

MODULES_TYPE(ServiceAMock, "Modules.General.Samples.ServiceAMock", .Bases<IServiceA, IInitializableService>()
             .Attribute(InitQueueServiceAttribute::Of<IServiceA>(10)))

}  // namespace Modules::General::Samples
