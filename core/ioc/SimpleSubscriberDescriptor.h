/*
 * Wraps one shared subscriber as a descriptor for a single event type. Publishing hands the event
 * straight to the subscriber and returns its task. Equality and hash use the same two inputs, the
 * subscriber's identity and the event type, so equal descriptors hash alike.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "core/ioc/IEventSubscriber.h"
#include "core/ioc/ISubscriberDescriptor.h"

namespace Modules::General::Ioc {

// A subscriber interface for exactly TEvent.
template <class TEvent>
class SimpleSubscriberDescriptor final : public ISingleEventSubscriberDescriptor<TEvent> {
public:
    // The subscriber must not be null: publishing dereferences it without a check.
    explicit SimpleSubscriberDescriptor(std::shared_ptr<IEventSubscriber<TEvent>> subscriber)
        : subscriber_(std::move(subscriber)) {}

    const std::shared_ptr<IEventSubscriber<TEvent>>& subscriber() const { return subscriber_; }

    Task<> PublishEventAsync(const std::shared_ptr<TEvent>& event) override {
        return subscriber_->OnHandleEventAsync(event);
    }

    using ISubscriberDescriptor::HandlesEvent;
    // Compares type identity, so a type derived from TEvent is not handled.
    bool HandlesEvent(const Type& eventType) const override { return &eventType == &TypeOf<TEvent>(); }

    bool Equals(const ISubscriberDescriptor& other) const override {
        // The cast also compares the event type, since each TEvent gives a different class.
        auto* same = dynamic_cast<const SimpleSubscriberDescriptor*>(&other);
        return same && same->subscriber_ == subscriber_;
    }

    // subscriber hash * 31 + event-type hash + 16337, wrapping in 32 bits.
    std::int32_t GetHashCode() const override {
        // Unsigned arithmetic keeps the wrap defined; hashes 2 and 5 give 62 + 5 + 16337 = 16404.
        const auto value = static_cast<std::uint32_t>(IdentityHashCode(subscriber_.get())) * 31u +
                           static_cast<std::uint32_t>(TypeHashCode(TypeOf<TEvent>())) + 16337u;
        return static_cast<std::int32_t>(value);
    }

private:
    const std::shared_ptr<IEventSubscriber<TEvent>> subscriber_;
};

}  // namespace Modules::General::Ioc
