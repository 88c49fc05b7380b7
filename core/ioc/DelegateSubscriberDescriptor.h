/*
 * Wraps a single delegate as a subscriber for one event class. Equality and hash both come from
 * the delegate, so subscribing the same function again yields an equal descriptor that a hashed
 * set can recognise. The hash is computed once in the constructor and fits because the delegate is
 * const.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "core/ioc/ISubscriberDescriptor.h"
#include "core/system/Delegate.h"

namespace Modules::General::Ioc {

// A function subscribed for events of class T: returns the handler's task.
template <class T>
using EventHandlerFunc = Delegate<Task<>(const std::shared_ptr<T>&)>;

// The hash of a delegate: equal delegates (same method on the same receiver) hash alike.
template <class Signature>
std::int32_t DelegateHashCode(const Delegate<Signature>& function) {
    // Unsigned, so that overflow wraps instead of being undefined. A delegate without targets
    // hashes to 17; a single target with part 5 gives 17 * 31 + 5 = 532.
    std::uint32_t hash = 17;
    if (const auto& list = function.InvocationList()) {
        for (const auto& target : *list) {
            const DelegateKey& key = target.key;
            std::uint32_t part;
            if (key.unique != 0) {
                // Folds the upper 32 bits into the lower ones so that both halves count.
                part = static_cast<std::uint32_t>(key.unique ^ (key.unique >> 32));
            } else {
                part = static_cast<std::uint32_t>(IdentityHashCode(key.receiver));
                // The method's bytes are mixed in after the receiver, which sets apart different
                // methods of one object.
                for (unsigned char byte : key.method) part = part * 31u + byte;
            }
            hash = hash * 31u + part;
        }
    }
    return static_cast<std::int32_t>(hash);
}

// A function subscribed for exactly TEvent.
template <class TEvent>
class DelegateSubscriberDescriptor final : public ISingleEventSubscriberDescriptor<TEvent> {
public:
    explicit DelegateSubscriberDescriptor(EventHandlerFunc<TEvent> subscriber)
        : subscriber_(std::move(subscriber)), hash_(DelegateHashCode(subscriber_)) {}

    const EventHandlerFunc<TEvent>& subscriber() const { return subscriber_; }

    Task<> PublishEventAsync(const std::shared_ptr<TEvent>& event) override { return subscriber_(event); }

    using ISubscriberDescriptor::HandlesEvent;
    // Compares addresses, so an event class derived from TEvent is not handled.
    bool HandlesEvent(const Type& eventType) const override { return &eventType == &TypeOf<TEvent>(); }

    bool Equals(const ISubscriberDescriptor& other) const override {
        auto* same = dynamic_cast<const DelegateSubscriberDescriptor*>(&other);
        return same && same->subscriber_ == subscriber_;
    }

    std::int32_t GetHashCode() const override { return hash_; }

private:
    // Must stay declared before hash_: members are initialised in declaration order, and the hash
    // is computed from this one.
    const EventHandlerFunc<TEvent> subscriber_;
    const std::int32_t hash_;
};

}  // namespace Modules::General::Ioc
