#pragma once

#include <cstdint>
#include <memory>

#include "core/ioc/EventPublication.h"
#include "core/ioc/ISubscriptionToken.h"
#include "core/system/Task.h"
#include "core/system/Type.h"

namespace Modules::General::Ioc {

class ISingleEventSubscriberDescriptorBase;
class IMultiEventsSubscriberDescriptor;

// The hash of an object compared by identity (its address folded into 32 bits).
std::int32_t IdentityHashCode(const void* object);
// The hash of a type record.
inline std::int32_t TypeHashCode(const Type& type) { return IdentityHashCode(&type); }

// Wraps one subscriber of the bus; the descriptor is also the subscription's token. Descriptors compare
// by what they wrap (Equals, GetHashCode), so subscribing the same subscriber twice keeps one.
class ISubscriberDescriptor : public virtual ISubscriptionToken {
public:
    template <class T>
    bool HandlesEvent() const {
        return HandlesEvent(TypeOf<T>());
    }
    // Whether publications made for `eventType` reach this subscriber.
    virtual bool HandlesEvent(const Type& eventType) const = 0;

    virtual bool Equals(const ISubscriberDescriptor& other) const = 0;
    virtual std::int32_t GetHashCode() const = 0;

    // This descriptor as a single-event descriptor, or null.
    virtual ISingleEventSubscriberDescriptorBase* AsSingleEventDescriptor() { return nullptr; }
    // This descriptor as a multi-events descriptor, or null.
    virtual IMultiEventsSubscriberDescriptor* AsMultiEventsDescriptor() { return nullptr; }
};

// Hashing and equality of descriptors for hash containers (null entries compare equal to each other).
struct SubscriberDescriptorHash {
    std::size_t operator()(const std::shared_ptr<ISubscriberDescriptor>& descriptor) const {
        return descriptor ? static_cast<std::size_t>(static_cast<std::uint32_t>(descriptor->GetHashCode())) : 0;
    }
};
struct SubscriberDescriptorEqual {
    bool operator()(const std::shared_ptr<ISubscriberDescriptor>& a,
                    const std::shared_ptr<ISubscriberDescriptor>& b) const {
        if (!a || !b) return a == b;
        return a == b || a->Equals(*b);
    }
};

// A descriptor of a subscriber for exactly one event class.
class ISingleEventSubscriberDescriptorBase : public ISubscriberDescriptor {
public:
    // The event class this descriptor is for.
    virtual const Type& EventType() const = 0;
    // Publishes a publication made for EventType().
    virtual Task<> PublishEvent(const EventPublication& publication) = 0;

    ISingleEventSubscriberDescriptorBase* AsSingleEventDescriptor() override { return this; }
};

template <class T>
class ISingleEventSubscriberDescriptor : public ISingleEventSubscriberDescriptorBase {
public:
    virtual Task<> PublishEventAsync(const std::shared_ptr<T>& event) = 0;

    const Type& EventType() const final { return TypeOf<T>(); }
    Task<> PublishEvent(const EventPublication& publication) final {
        return PublishEventAsync(publication.As<T>());
    }
};

// A descriptor of a subscriber that may handle several event classes.
class IMultiEventsSubscriberDescriptor : public ISubscriberDescriptor {
public:
    template <class T>
    Task<> PublishEventAsync(const std::shared_ptr<T>& event) {
        return PublishEvent(EventPublication::Of(event));
    }
    // Publishes to the subscriber for the publication's event type.
    virtual Task<> PublishEvent(const EventPublication& publication) = 0;

    IMultiEventsSubscriberDescriptor* AsMultiEventsDescriptor() override { return this; }
};

}  // namespace Modules::General::Ioc
