#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "core/ioc/EventAggregator.h"

namespace Modules::General::Ioc {

// The process's static event bus (one private EventAggregator, made on first use).
class EventDispatcher {
public:
    EventDispatcher() = delete;

    // Publishes for the event type T and drops the returned task. A handler's synchronous error
    // reaches the caller; failures of handler tasks go unobserved.
    template <class T>
    static void Dispatch(const std::shared_ptr<T>& event) {
        (void)eventAggregator().PublishEventAsync<T>(event);
    }

    // Subscribes a function from T to a task.
    template <class T>
    static SubscriptionToken Subscribe(const EventHandlerFunc<T>& function) {
        return eventAggregator().AddSubscriber<T>(function);
    }

    // Subscribes an action taking a T, wrapped in a new function that returns a completed task: the
    // same action subscribed twice makes two subscriptions, which only their tokens remove.
    template <class T, class F>
        requires std::is_void_v<std::invoke_result_t<F&, const std::shared_ptr<T>&>>
    static SubscriptionToken Subscribe(F action) {
        EventHandlerFunc<T> function([action = std::move(action)](const std::shared_ptr<T>& event) mutable {
            action(event);
            return Task<>::CompletedTask();
        });
        return eventAggregator().AddSubscriber<T>(function);
    }

    static bool Unsubscribe(const SubscriptionToken& token);

private:
    static EventAggregator& eventAggregator();
};

}  // namespace Modules::General::Ioc
