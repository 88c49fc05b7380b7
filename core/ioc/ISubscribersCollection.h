#pragma once

#include <cstdint>
#include <memory>

#include "core/ioc/ComplexSubscriberDescriptor.h"
#include "core/ioc/DelegateSubscriberDescriptor.h"
#include "core/ioc/IEventSubscriber.h"
#include "core/ioc/ISubscriptionToken.h"
#include "core/ioc/SimpleSubscriberDescriptor.h"
#include "core/system/Object.h"

namespace Modules::General::Ioc {

// Subscribing and unsubscribing. Three kinds of subscriber:
//   - an IEventSubscriber<T> (give T: AddSubscriber<MyEvent>(subscriber)): called for publications made
//     for exactly T;
//   - a function from T to a task (EventHandlerFunc<T>): called for publications made for exactly T;
//   - any object (an Object, e.g. ObjectOf(pointer)): called for every T its class implements
//     IEventSubscriber<B> for, B being T or a class T derives from.
// Subscribing an empty subscriber returns an empty token; the same subscriber subscribed twice is kept once.
class ISubscribersCollection {
public:
    virtual ~ISubscribersCollection() = default;

    virtual std::int32_t SubscribersCount() const = 0;

    template <class T>
    SubscriptionToken AddSubscriber(const std::shared_ptr<IEventSubscriber<T>>& subscriber) {
        if (!subscriber) return {};
        return AddSubscriberDescriptor(std::make_shared<SimpleSubscriberDescriptor<T>>(subscriber));
    }
    template <class T>
    SubscriptionToken AddSubscriber(const EventHandlerFunc<T>& subscriber) {
        if (!subscriber) return {};
        return AddSubscriberDescriptor(std::make_shared<DelegateSubscriberDescriptor<T>>(subscriber));
    }
    SubscriptionToken AddSubscriber(const Object& subscriber) {
        if (!subscriber) return {};
        return AddSubscriberDescriptor(std::make_shared<ComplexSubscriberDescriptor>(subscriber));
    }

    // Removes the subscription the token stands for; false for an empty or unknown token.
    virtual bool RemoveSubscriber(const SubscriptionToken& token) = 0;
    template <class T>
    bool RemoveSubscriber(const std::shared_ptr<IEventSubscriber<T>>& subscriber) {
        if (!subscriber) return false;
        return RemoveSubscriberDescriptor(std::make_shared<SimpleSubscriberDescriptor<T>>(subscriber));
    }
    template <class T>
    bool RemoveSubscriber(const EventHandlerFunc<T>& subscriber) {
        if (!subscriber) return false;
        return RemoveSubscriberDescriptor(std::make_shared<DelegateSubscriberDescriptor<T>>(subscriber));
    }
    bool RemoveSubscriber(const Object& subscriber) {
        if (!subscriber) return false;
        return RemoveSubscriberDescriptor(std::make_shared<ComplexSubscriberDescriptor>(subscriber));
    }

    // The operations the typed forms above come down to: add a built descriptor (returned as the token),
    // remove the descriptor equal to the given one.
    virtual SubscriptionToken AddSubscriberDescriptor(std::shared_ptr<ISubscriberDescriptor> descriptor) = 0;
    virtual bool RemoveSubscriberDescriptor(const std::shared_ptr<ISubscriberDescriptor>& descriptor) = 0;
};

MODULES_INTERFACE(ISubscribersCollection, "Modules.General.Ioc.ISubscribersCollection")

}  // namespace Modules::General::Ioc
