#pragma once

#include <memory>
#include <type_traits>

#include "core/ioc/IEvent.h"
#include "core/system/Type.h"

namespace Modules::General::Ioc {

// One event as it is being published: the event type named at the publish call and the event object.
// Lives only during the publish call.
class EventPublication {
public:
    template <class T>
    static EventPublication Of(const std::shared_ptr<T>& event) {
        static_assert(std::is_base_of_v<IEvent, T>, "event classes derive from IEvent");
        return EventPublication(TypeOf<T>(), &event, &AsEvent<T>);
    }

    // The event type named at the publish call.
    const Type& EventType() const { return *eventType_; }

    // The event as the event type; only valid when T is exactly EventType().
    template <class T>
    const std::shared_ptr<T>& As() const {
        return *static_cast<const std::shared_ptr<T>*>(typedEvent_);
    }

    // The event seen through its marker interface.
    std::shared_ptr<IEvent> Event() const { return toEvent_(typedEvent_); }

private:
    using ToEvent = std::shared_ptr<IEvent> (*)(const void*);

    EventPublication(const Type& eventType, const void* typedEvent, ToEvent toEvent)
        : eventType_(&eventType), typedEvent_(typedEvent), toEvent_(toEvent) {}

    template <class T>
    static std::shared_ptr<IEvent> AsEvent(const void* typedEvent) {
        return *static_cast<const std::shared_ptr<T>*>(typedEvent);
    }

    const Type* eventType_;
    const void* typedEvent_;
    ToEvent toEvent_;
};

}  // namespace Modules::General::Ioc
