/*
 * Delivers events to a set of subscriber descriptors and combines the tasks they return. The
 * hashed set finds duplicates, order_ keeps the sequence, and snapshot_ is the immutable copy that
 * publications walk; the three must hold the same descriptors whenever the bus lock is released.
 * Each change to the set therefore ends in RebuildOrderLocked, which also refreshes the count that
 * is read without the lock. A Scope forwards to the bus and remembers the tokens it was given, so
 * that Dispose can hand them all back at once.
 */
#include "core/ioc/EventAggregator.h"

#include <algorithm>

namespace Modules::General::Ioc {
namespace {

std::shared_ptr<ISubscriberDescriptor> AsDescriptor(const SubscriptionToken& token) {
    return std::dynamic_pointer_cast<ISubscriberDescriptor>(token);
}

// One descriptor's part of a publication: its task, or an empty one.
Task<> PublishTo(ISubscriberDescriptor& descriptor, const EventPublication& publication) {
    if (auto* single = descriptor.AsSingleEventDescriptor()) {
        // A single-event descriptor is called only for its own event class; on a mismatch the
        // multi-event interface still gets its chance.
        if (&single->EventType() == &publication.EventType()) return single->PublishEvent(publication);
    }
    if (auto* multi = descriptor.AsMultiEventsDescriptor()) return multi->PublishEvent(publication);
    return {};
}

}  // namespace

EventAggregator::EventAggregator() : snapshot_(std::make_shared<const DescriptorList>()) {}

Task<> EventAggregator::PublishEvent(const EventPublication& publication) {
    std::vector<Task<>> pending;
    {
        std::lock_guard lock(subscribersLock_);
        // The list as it stands now; handlers that change the set change a new list.
        const std::shared_ptr<const DescriptorList> snapshot = snapshot_;
        // The local shared pointer keeps this list alive if a handler changes the subscribers. A
        // descriptor removed by an earlier handler is still called in this round, and one added
        // now has to wait for the next.
        for (const auto& descriptor : *snapshot) {
            if (!descriptor->HandlesEvent(publication.EventType())) continue;
            Task<> task = PublishTo(*descriptor, publication);
            // A task that already succeeded cannot change the combined outcome.
            if (task.IsValid() && !task.IsCompletedSuccessfully()) pending.push_back(std::move(task));
        }
    }
    if (pending.empty()) return Task<>::CompletedTask();
    // A lone unfinished or failed task is passed on as it is, without a combining task around it.
    if (pending.size() == 1) return pending.front();
    return WhenAll(std::move(pending));
}

std::shared_ptr<IEventAggregatorScope> EventAggregator::CreateScope() { return std::make_shared<Scope>(*this); }

std::int32_t EventAggregator::SubscribersCount() const { return count_.load(std::memory_order_acquire); }

SubscriptionToken EventAggregator::AddSubscriberDescriptor(std::shared_ptr<ISubscriberDescriptor> descriptor) {
    if (!descriptor) return {};
    std::lock_guard lock(subscribersLock_);
    // An equal descriptor already in the set leaves everything unchanged. The caller still gets
    // its own descriptor as the token, which works for removal because lookups go by equality:
    // subscribing one function twice makes one subscription, and one removal ends it.
    if (subscribers.insert(descriptor).second) {
        order_.push_back(descriptor);
        RebuildOrderLocked();
    }
    return descriptor;
}

bool EventAggregator::RemoveSubscriber(const SubscriptionToken& token) {
    // A token that is empty or of another kind gives null here and counts as not subscribed.
    auto descriptor = AsDescriptor(token);
    if (!descriptor) return false;
    return RemoveLocked(descriptor) != nullptr;
}

bool EventAggregator::RemoveSubscriberDescriptor(const std::shared_ptr<ISubscriberDescriptor>& descriptor) {
    if (!descriptor) return false;
    return RemoveLocked(descriptor) != nullptr;
}

SubscriptionToken EventAggregator::RemoveSubscriberInternal(const std::shared_ptr<ISubscriberDescriptor>& descriptor) {
    if (!descriptor || !RemoveLocked(descriptor)) return {};
    return descriptor;
}

// Takes the lock once and rebuilds once for the whole batch, so no publication on another thread
// sees it half removed. Unknown and repeated tokens are skipped.
void EventAggregator::RemoveSubscribersImplementation(const std::vector<SubscriptionToken>& tokens) {
    std::lock_guard lock(subscribersLock_);
    bool changed = false;
    for (const auto& token : tokens) {
        auto descriptor = AsDescriptor(token);
        if (!descriptor) continue;
        auto it = subscribers.find(descriptor);
        if (it == subscribers.end()) continue;
        // The address is taken before the erase, which invalidates the iterator. order_ still owns
        // the descriptor, and it must hold this very pointer, as the erase below needs a valid
        // position.
        const ISubscriberDescriptor* stored = it->get();
        subscribers.erase(it);
        order_.erase(std::find_if(order_.begin(), order_.end(), [stored](const auto& d) { return d.get() == stored; }));
        changed = true;
    }
    if (changed) RebuildOrderLocked();
}

std::vector<std::shared_ptr<ISubscriberDescriptor>> EventAggregator::GetSubscriberDescriptors() const {
    std::lock_guard lock(subscribersLock_);
    return order_;
}

// Takes the lock itself; being recursive, it also lets a handler unsubscribe in the middle of a
// publication.
std::shared_ptr<ISubscriberDescriptor> EventAggregator::RemoveLocked(
    const std::shared_ptr<ISubscriberDescriptor>& descriptor) {
    std::lock_guard lock(subscribersLock_);
    auto it = subscribers.find(descriptor);
    if (it == subscribers.end()) return nullptr;
    // The token passed in may be only equal to the stored descriptor, while order_ is searched by
    // pointer, so the stored one is copied out before the set lets go of it.
    std::shared_ptr<ISubscriberDescriptor> stored = *it;
    subscribers.erase(it);
    order_.erase(std::find(order_.begin(), order_.end(), stored));
    RebuildOrderLocked();
    return stored;
}

// Call with the bus lock held, after both the set and order_ were changed. A new list is allocated
// each time, since a running publication may still be walking the old one.
void EventAggregator::RebuildOrderLocked() {
    snapshot_ = std::make_shared<const DescriptorList>(order_);
    count_.store(static_cast<std::int32_t>(order_.size()), std::memory_order_release);
}

// Scope

std::size_t EventAggregator::Scope::TokenHash::operator()(const SubscriptionToken& token) const {
    // Must agree with TokenEqual: equal descriptors are equal tokens, so they need the same hash.
    // Tokens of another kind compare by pointer and hash by identity.
    if (auto descriptor = dynamic_cast<const ISubscriberDescriptor*>(token.get())) {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(descriptor->GetHashCode()));
    }
    return static_cast<std::size_t>(static_cast<std::uint32_t>(IdentityHashCode(token.get())));
}

bool EventAggregator::Scope::TokenEqual::operator()(const SubscriptionToken& a, const SubscriptionToken& b) const {
    if (a == b) return true;
    auto da = dynamic_cast<const ISubscriberDescriptor*>(a.get());
    auto db = dynamic_cast<const ISubscriberDescriptor*>(b.get());
    return da && db && da->Equals(*db);
}

EventAggregator::Scope::Scope(EventAggregator& eventAggregator) : eventAggregator(eventAggregator) {}

std::int32_t EventAggregator::Scope::SubscribersCount() const { return count_.load(std::memory_order_acquire); }

SubscriptionToken EventAggregator::Scope::AddSubscriberDescriptor(std::shared_ptr<ISubscriberDescriptor> descriptor) {
    SubscriptionToken token = eventAggregator.AddSubscriberDescriptor(std::move(descriptor));
    if (token) {
        // Taken only after the bus call has returned, so this method never waits for the bus lock
        // while holding the scope lock.
        std::lock_guard lock(tokensLock_);
        tokens.insert(token);
        count_.store(static_cast<std::int32_t>(tokens.size()), std::memory_order_release);
    }
    return token;
}

bool EventAggregator::Scope::RemoveSubscriber(const SubscriptionToken& token) {
    const bool removed = eventAggregator.RemoveSubscriber(token);
    // Done even when the bus no longer knew the subscriber, so that no stale token stays behind in
    // the scope.
    if (token) RemoveToken(token);
    return removed;
}

bool EventAggregator::Scope::RemoveSubscriberDescriptor(const std::shared_ptr<ISubscriberDescriptor>& descriptor) {
    SubscriptionToken token = eventAggregator.RemoveSubscriberInternal(descriptor);
    if (!token) return false;
    RemoveToken(token);
    return true;
}

void EventAggregator::Scope::Dispose() {
    // The tokens are moved to a local list under the scope lock. A second Dispose finds the set
    // empty and returns without touching the bus.
    std::vector<SubscriptionToken> taken;
    {
        std::lock_guard lock(tokensLock_);
        if (tokens.empty()) return;
        taken.assign(tokens.begin(), tokens.end());
        tokens.clear();
        count_.store(0, std::memory_order_release);
    }
    // The bus lock is taken after the scope lock was released: a handler running under the bus lock
    // may use this scope without the two locks ever being waited for in opposite orders.
    eventAggregator.RemoveSubscribersImplementation(taken);
}

void EventAggregator::Scope::RemoveToken(const SubscriptionToken& token) {
    std::lock_guard lock(tokensLock_);
    tokens.erase(token);
    // Taken from the set's size rather than decremented, so erasing a token that was not there
    // leaves the count right.
    count_.store(static_cast<std::int32_t>(tokens.size()), std::memory_order_release);
}

}  // namespace Modules::General::Ioc
