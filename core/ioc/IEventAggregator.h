#pragma once

#include <memory>

#include "core/ioc/EventPublication.h"
#include "core/ioc/IEventAggregatorScope.h"
#include "core/ioc/ISubscribersCollection.h"
#include "core/system/Task.h"

namespace Modules::General::Ioc {

// The in-process publish and subscribe bus.
class IEventAggregator : public virtual ISubscribersCollection {
public:
    // Calls every subscriber of the event type T (the type named here, not the event object's class) and
    // returns one task that completes when every handler task has. An empty event calls nobody.
    template <class T>
    Task<> PublishEventAsync(const std::shared_ptr<T>& event) {
        if (!event) return Task<>::CompletedTask();
        return PublishEvent(EventPublication::Of(event));
    }

    virtual std::shared_ptr<IEventAggregatorScope> CreateScope() = 0;

    // PublishEventAsync for a publication already built.
    virtual Task<> PublishEvent(const EventPublication& publication) = 0;
};

MODULES_INTERFACE(IEventAggregator, "Modules.General.Ioc.IEventAggregator", .Bases<ISubscribersCollection>())

}  // namespace Modules::General::Ioc
