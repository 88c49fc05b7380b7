#pragma once

#include <string>

#include "core/ioc/IServiceContainer.h"
#include "core/startup/InitializationQueue.h"
#include "engine/runtime/Component.h"

namespace Modules::General::Samples {

// The sample of the start-up queue's use: when created it adds ServiceA, ServiceB and ServiceC (made
// from `serviceCTemplate`) to the queue and applies it; they start as ServiceC, ServiceB, ServiceA, by
// their declared order. On completion it calls Test on the resolved IServiceA and IServiceB and logs
// the object name of IServiceC; on an error it logs "Initialization queue failed!". Nothing in the
// running program creates it.
class TestInitializationQueue : public loom::Component {
public:
    // The process-wide queue and the global container.
    explicit TestInitializationQueue(std::string serviceCTemplate);
    // A queue over `container` (tests).
    TestInitializationQueue(std::string serviceCTemplate, InitializationQueue& queue, Ioc::IServiceContainer& container);

    std::string serviceCTemplate;

protected:
    void Awake() override;

private:
    void OnComplete();

    InitializationQueue& queue_;
    Ioc::IServiceContainer& container_;
};

}  // namespace Modules::General::Samples
