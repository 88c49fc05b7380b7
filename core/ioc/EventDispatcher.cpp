#include "core/ioc/EventDispatcher.h"

namespace Modules::General::Ioc {

bool EventDispatcher::Unsubscribe(const SubscriptionToken& token) { return eventAggregator().RemoveSubscriber(token); }

EventAggregator& EventDispatcher::eventAggregator() {
    // Kept for the whole process (never destroyed, so late dispatches during shut-down stay safe).
    static EventAggregator* const aggregator = new EventAggregator();
    return *aggregator;
}

}  // namespace Modules::General::Ioc
