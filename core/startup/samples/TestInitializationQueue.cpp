/*
 * Queues three sample services when the component wakes, then uses them through the container once
 * the queue completes. Awake adds the services, sets both callbacks and only then applies the
 * queue; OnComplete looks the services up by interface, so it never touches the concrete classes.
 */
#include "core/startup/samples/TestInitializationQueue.h"

#include "core/startup/Services.h"
#include "core/startup/samples/ServiceA.h"
#include "core/startup/samples/ServiceB.h"
#include "core/startup/samples/ServiceC.h"
#include "engine/os/Log.h"
#include "engine/runtime/Handle.h"

namespace Modules::General::Samples {

TestInitializationQueue::TestInitializationQueue(std::string serviceCTemplate)
    : TestInitializationQueue(std::move(serviceCTemplate), InitializationQueue::Instance(), Services::Container()) {}

// Queue and container are kept as references, so both must outlive this component.
TestInitializationQueue::TestInitializationQueue(std::string serviceCTemplate, InitializationQueue& queue,
                                                 Ioc::IServiceContainer& container)
    : serviceCTemplate(std::move(serviceCTemplate)), queue_(queue), container_(container) {}

void TestInitializationQueue::Awake() {
    // The completion callback holds this handle instead of a raw pointer and tests it first, so a
    // completion that comes when the handle no longer resolves does nothing.
    loom::Handle<TestInitializationQueue> self(this);
    queue_.AddService<ServiceA>().AddService<ServiceB>().AddService<ServiceC>(serviceCTemplate);
    queue_.SetOnComplete([self] {
              if (self) self->OnComplete();
          })
        .SetOnError([](const Modules::General::Object&, InitializationStatus) { loom::Log::Error("Initialization queue failed!"); });
    // Applied last because these services complete within their own start call, so the callbacks
    // must already be in place.
    queue_.Apply();
}

void TestInitializationQueue::OnComplete() {
    if (auto a = container_.GetService<IServiceA>()) a->Test();
    if (auto b = container_.GetService<IServiceB>()) b->Test();
    // Unlike the two lookups above, a missing service still produces a log line here, with an
    // empty name.
    auto c = container_.GetService<IServiceC>();
    loom::Log::Info("ServiceC object: " + (c ? c->ObjectName() : std::string()));
}

}  // namespace Modules::General::Samples
