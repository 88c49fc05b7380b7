#pragma once

#include <cstdint>

#include "core/ioc/IEventSubscriber.h"
#include "core/ioc/ISubscriberDescriptor.h"
#include "core/system/Object.h"

namespace Modules::General::Ioc {

// Any object subscribed as itself: it handles an event type when its class (by its type record)
// implements IEventSubscriber<T> for that type or for a class the type derives from.
class ComplexSubscriberDescriptor final : public IMultiEventsSubscriberDescriptor {
public:
    explicit ComplexSubscriberDescriptor(Object subscriber);

    const Object& subscriber() const { return subscriber_; }

    // Calls the object's OnHandleEventAsync; an object that does not handle the publication's type
    // logs a warning and gives no task.
    Task<> PublishEvent(const EventPublication& publication) override;

    using ISubscriberDescriptor::HandlesEvent;
    bool HandlesEvent(const Type& eventType) const override;

    bool Equals(const ISubscriberDescriptor& other) const override;
    std::int32_t GetHashCode() const override { return IdentityHashCode(subscriber_.Get()); }

    // The object's subscriber interface for `eventType`: IEventSubscriber<eventType> when it has it,
    // else IEventSubscriber<B> for the most derived B among the bases of `eventType` it handles; null when
    // it has none.
    IEventSubscriberBase* FindSubscriber(const Type& eventType) const;

private:
    const Object subscriber_;
};

}  // namespace Modules::General::Ioc
