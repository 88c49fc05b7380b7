#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "core/ioc/IEventAggregator.h"
#include "core/ioc/IEventAggregatorScope.h"
#include "core/ioc/ISubscriberDescriptor.h"

namespace Modules::General::Ioc {

// The event bus. Its recursive lock guards the subscriber set and is held while handlers run their
// synchronous part, so publications on one bus are serialised; a handler may publish, subscribe and
// unsubscribe on the same bus, which takes effect from the next publication. Handlers are called in
// subscription order as long as nothing was removed; callers must not rely on an order.
class EventAggregator : public IEventAggregator {
public:
    class Scope;

    EventAggregator();
    EventAggregator(const EventAggregator&) = delete;
    EventAggregator& operator=(const EventAggregator&) = delete;

    using ISubscribersCollection::AddSubscriber;
    using ISubscribersCollection::RemoveSubscriber;

    Task<> PublishEvent(const EventPublication& publication) override;
    // A new scope on this bus; the bus must outlive its scopes.
    std::shared_ptr<IEventAggregatorScope> CreateScope() override;
    // Read without the lock; may be about to change.
    std::int32_t SubscribersCount() const override;
    bool RemoveSubscriber(const SubscriptionToken& token) override;

    SubscriptionToken AddSubscriberDescriptor(std::shared_ptr<ISubscriberDescriptor> descriptor) override;
    bool RemoveSubscriberDescriptor(const std::shared_ptr<ISubscriberDescriptor>& descriptor) override;

    // As RemoveSubscriberDescriptor, answering the descriptor that was built when one was removed, else empty.
    SubscriptionToken RemoveSubscriberInternal(const std::shared_ptr<ISubscriberDescriptor>& descriptor);
    // Removes every token of the list that is a subscriber descriptor, under the lock.
    void RemoveSubscribersImplementation(const std::vector<SubscriptionToken>& tokens);
    // The subscribers in publication order (a snapshot).
    std::vector<std::shared_ptr<ISubscriberDescriptor>> GetSubscriberDescriptors() const;

private:
    using DescriptorList = std::vector<std::shared_ptr<ISubscriberDescriptor>>;

    // Removes the descriptor equal to `descriptor` under the lock; the removed one, or empty.
    std::shared_ptr<ISubscriberDescriptor> RemoveLocked(const std::shared_ptr<ISubscriberDescriptor>& descriptor);
    void RebuildOrderLocked();

    mutable std::recursive_mutex subscribersLock_;
    std::unordered_set<std::shared_ptr<ISubscriberDescriptor>, SubscriberDescriptorHash, SubscriberDescriptorEqual>
        subscribers;
    // The set in subscription order, replaced (never changed) on every change so that a publication can
    // walk the list it started with while handlers subscribe and unsubscribe.
    std::vector<std::shared_ptr<ISubscriberDescriptor>> order_;
    std::shared_ptr<const DescriptorList> snapshot_;
    std::atomic<std::int32_t> count_{0};
};

// A group of subscriptions on one bus that Dispose removes together. The scope stays usable afterwards.
class EventAggregator::Scope : public IEventAggregatorScope {
public:
    explicit Scope(EventAggregator& eventAggregator);

    using ISubscribersCollection::AddSubscriber;
    using ISubscribersCollection::RemoveSubscriber;

    // Read without the lock; may be about to change.
    std::int32_t SubscribersCount() const override;
    bool RemoveSubscriber(const SubscriptionToken& token) override;
    SubscriptionToken AddSubscriberDescriptor(std::shared_ptr<ISubscriberDescriptor> descriptor) override;
    bool RemoveSubscriberDescriptor(const std::shared_ptr<ISubscriberDescriptor>& descriptor) override;
    void Dispose() override;

private:
    struct TokenHash {
        std::size_t operator()(const SubscriptionToken& token) const;
    };
    struct TokenEqual {
        bool operator()(const SubscriptionToken& a, const SubscriptionToken& b) const;
    };

    void RemoveToken(const SubscriptionToken& token);

    EventAggregator& eventAggregator;
    mutable std::mutex tokensLock_;
    std::unordered_set<SubscriptionToken, TokenHash, TokenEqual> tokens;
    std::atomic<std::int32_t> count_{0};
};

}  // namespace Modules::General::Ioc
