/*
 * Exercises the event bus end to end: handlers are registered as functions, typed interface
 * pointers or whole objects, an event is published, and counters show who ran. Small event and
 * subscriber classes supply a three-level inheritance chain plus one unrelated event, so
 * exact-type and derived-type delivery can be told apart. Tests that need a bus build their own on
 * the stack and share no subscriptions. The EventDispatcher test works through static calls
 * instead, so it has to unsubscribe what it added. Returned tasks carry the handlers' completion
 * or failure back to the publisher.
 */
#include "core/ioc/EventAggregator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/ioc/EventDispatcher.h"
#include "engine/os/Log.h"

namespace BusTest {

using namespace Modules::General;
using namespace Modules::General::Ioc;

// Root of the inheritance chain. The value lets a test see that the published instance itself
// arrived through a base interface.
class BaseEvent : public IEvent {
public:
    int value = 0;
};
// No test subscribes to LeafEvent by name, so a leaf reaches a handler only when it is published
// or matched as one of its bases.
class MiddleEvent : public BaseEvent {};
class LeafEvent : public MiddleEvent {};
// Stands outside the BaseEvent chain, so subscribers of BaseEvent must not receive it.
class OtherEvent : public IEvent {};

// C++ has no runtime list of a class's bases, so each record states its direct base. Object
// subscriptions depend on these links to match a derived event to a base interface.
MODULES_TYPE(BaseEvent, "BusTest.BaseEvent", .Bases<IEvent>())
MODULES_TYPE(MiddleEvent, "BusTest.MiddleEvent", .Bases<BaseEvent>())
MODULES_TYPE(LeafEvent, "BusTest.LeafEvent", .Bases<MiddleEvent>())
MODULES_TYPE(OtherEvent, "BusTest.OtherEvent", .Bases<IEvent>())

// Records what it received, by the interface it was called through.
class Recorder : public IEventSubscriber<BaseEvent>, public IEventSubscriber<MiddleEvent> {
public:
    // One entry per delivery, in order. A second delivery of the same event through the other
    // interface would show up as an extra entry.
    std::vector<std::string> calls;

    Task<> OnHandleEventAsync(const std::shared_ptr<BaseEvent>&) override {
        calls.push_back("base");
        // An empty task here and a completed one in the overload below: the bus has to accept both
        // from a handler.
        return {};
    }
    Task<> OnHandleEventAsync(const std::shared_ptr<MiddleEvent>&) override {
        calls.push_back("middle");
        return Task<>::CompletedTask();
    }
};

class BaseOnly : public IEventSubscriber<BaseEvent> {
public:
    int calls = 0;
    Task<> OnHandleEventAsync(const std::shared_ptr<BaseEvent>& event) override {
        ++calls;
        // Reads the event without a null check, relying on the bus to drop empty events before any
        // handler runs.
        lastValue = event->value;
        return {};
    }
    // Starts at -1 because a default event carries 0; the two cases "never called" and "called
    // with a default event" stay distinct.
    int lastValue = -1;
};

// A class whose record does not declare its subscriber interface.
class Undeclared : public IEventSubscriber<BaseEvent> {
public:
    Task<> OnHandleEventAsync(const std::shared_ptr<BaseEvent>&) override { return {}; }
};

// Both interfaces are listed, so a lookup by object has two candidates for a MiddleEvent and must
// choose the nearer one. Undeclared gets no record here.
MODULES_TYPE(Recorder, "BusTest.Recorder", .Bases<IEventSubscriber<BaseEvent>, IEventSubscriber<MiddleEvent>>())
MODULES_TYPE(BaseOnly, "BusTest.BaseOnly", .Bases<IEventSubscriber<BaseEvent>>())

}  // namespace BusTest

namespace {

using namespace BusTest;

// Receiver for member-function handlers. Handlers are bound to its address, so it must stay alive
// while events can still reach it.
struct Counter {
    int calls = 0;
    Task<> Handle(const std::shared_ptr<BaseEvent>&) {
        ++calls;
        return {};
    }
};

// Builds a handler that counts into the caller's variable. The variable is captured by reference
// and must outlive every publication that can reach the handler. Handlers from separate calls
// count as separate subscriptions in the tests below.
template <class T>
EventHandlerFunc<T> Counting(int& calls) {
    return EventHandlerFunc<T>([&calls](const std::shared_ptr<T>&) {
        ++calls;
        return Task<>::CompletedTask();
    });
}

// Even when nobody is called, publishing returns a completed task rather than an empty one, so the
// result can be examined in the same way as after a real delivery.
TEST(EventAggregator, PublishingWithoutSubscribersOrWithAnEmptyEventCallsNobody) {
    EventAggregator bus;
    Task<> done = bus.PublishEventAsync(std::make_shared<BaseEvent>());
    EXPECT_TRUE(done.IsCompletedSuccessfully());

    int calls = 0;
    bus.AddSubscriber<BaseEvent>(Counting<BaseEvent>(calls));
    // The null pointer still has the type BaseEvent, so the subscription matches by type; only the
    // null check keeps the count at 0.
    EXPECT_TRUE(bus.PublishEventAsync(std::shared_ptr<BaseEvent>()).IsCompletedSuccessfully());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(bus.SubscribersCount(), 1);
}

// The template type at the publishing call decides who is reached, not the runtime class of the
// object. This holds for functions and typed interface pointers alike.
TEST(EventAggregator, FunctionAndInterfaceSubscriptionsMatchTheNamedTypeExactly) {
    EventAggregator bus;
    int base = 0, middle = 0;
    bus.AddSubscriber<BaseEvent>(Counting<BaseEvent>(base));
    bus.AddSubscriber<MiddleEvent>(Counting<MiddleEvent>(middle));
    auto subscriber = std::make_shared<BaseOnly>();
    bus.AddSubscriber<BaseEvent>(subscriber);

    bus.PublishEventAsync(std::make_shared<BaseEvent>());    // base only
    // The type is deduced as LeafEvent, which has no exact subscription, so this reaches nobody
    // even though a leaf is also a BaseEvent.
    bus.PublishEventAsync(std::make_shared<LeafEvent>());    // a class nobody named
    bus.PublishEventAsync<MiddleEvent>(std::make_shared<LeafEvent>());  // published as MiddleEvent
    std::shared_ptr<BaseEvent> asBase = std::make_shared<MiddleEvent>();
    bus.PublishEventAsync(asBase);  // the type named at the call is BaseEvent

    // Of the four publications, the first and fourth go out as BaseEvent and the third as
    // MiddleEvent, which gives 2 for each base subscriber and 1 for the middle one.
    EXPECT_EQ(base, 2);
    EXPECT_EQ(middle, 1);
    EXPECT_EQ(subscriber->calls, 2);
}

// Subscribing a whole object names no event type. The bus works out from the type records which
// interface fits each event, and base interfaces accept derived events.
TEST(EventAggregator, ObjectSubscriptionsAlsoReceiveDerivedEventsThroughTheNearestInterface) {
    EventAggregator bus;
    auto recorder = std::make_shared<Recorder>();
    auto baseOnly = std::make_shared<BaseOnly>();
    bus.AddSubscriber(ObjectOf(recorder));
    bus.AddSubscriber(ObjectOf(baseOnly));

    bus.PublishEventAsync(std::make_shared<BaseEvent>());
    bus.PublishEventAsync(std::make_shared<MiddleEvent>());
    auto leaf = std::make_shared<LeafEvent>();
    leaf->value = 7;
    bus.PublishEventAsync(leaf);
    bus.PublishEventAsync(std::make_shared<OtherEvent>());

    // BaseEvent gives "base", MiddleEvent gives "middle", and LeafEvent gives "middle" again
    // because MiddleEvent is its nearest handled base. Each event is delivered once although two
    // interfaces could take the last two, and OtherEvent adds nothing.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"base", "middle", "middle"}));
    EXPECT_EQ(baseOnly->calls, 3);
    // The 7 set on the leaf arrives through the BaseEvent interface.
    EXPECT_EQ(baseOnly->lastValue, 7);

    // An object whose record names no subscriber interface handles nothing.
    auto undeclared = std::make_shared<Undeclared>();
    ComplexSubscriberDescriptor descriptor(ObjectOf(undeclared));
    EXPECT_FALSE(descriptor.HandlesEvent<BaseEvent>());
}

// Calls the descriptor directly, without a bus, to see what it does with an event its object
// cannot take.
TEST(EventAggregator, ObjectNotHandlingTheEventLogsTheWarningAndGivesNoTask) {
    auto baseOnly = std::make_shared<BaseOnly>();
    ComplexSubscriberDescriptor descriptor(ObjectOf(baseOnly));
    // Must exist before the publish call, or the warning would be logged without being captured.
    loom::LogCapture capture;
    Task<> task = descriptor.PublishEventAsync(std::make_shared<OtherEvent>());
    // An empty task, unlike the completed one a bus returns, so the caller can tell "not handled"
    // from "handled and finished".
    EXPECT_FALSE(task.IsValid());
    EXPECT_EQ(baseOnly->calls, 0);
    EXPECT_EQ(capture.Count(loom::LogLevel::Warning,
                            "Failed to pass an event of type 'BusTest.OtherEvent' to subscriber of type "
                            "'BusTest.BaseOnly' because the subscriber doesn't inherit interface IEventSubscriber"),
              1u);
}

// Subscriptions are compared by what they call, not by the wrapper or token that was passed. A
// repeated add leaves one entry but still hands out a usable token.
TEST(EventAggregator, SameSubscriberTwiceIsKeptOnceAndEitherTokenRemovesIt) {
    EventAggregator bus;
    auto subscriber = std::make_shared<BaseOnly>();
    SubscriptionToken first = bus.AddSubscriber<BaseEvent>(subscriber);
    SubscriptionToken second = bus.AddSubscriber<BaseEvent>(subscriber);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(bus.SubscribersCount(), 1);
    bus.PublishEventAsync(std::make_shared<BaseEvent>());
    EXPECT_EQ(subscriber->calls, 1);

    // Both tokens stand for the one entry. Removing it with the second leaves nothing for the
    // first, whose removal returns false.
    EXPECT_TRUE(bus.RemoveSubscriber(second));
    EXPECT_FALSE(bus.RemoveSubscriber(first));
    EXPECT_EQ(bus.SubscribersCount(), 0);

    // The same method on the same receiver is one subscription; another receiver is another.
    Counter a, b;
    // Receiver and method together form the identity: three adds leave two entries, one for a and
    // one for b.
    bus.AddSubscriber<BaseEvent>(EventHandlerFunc<BaseEvent>(&a, &Counter::Handle));
    bus.AddSubscriber<BaseEvent>(EventHandlerFunc<BaseEvent>(&a, &Counter::Handle));
    bus.AddSubscriber<BaseEvent>(EventHandlerFunc<BaseEvent>(&b, &Counter::Handle));
    EXPECT_EQ(bus.SubscribersCount(), 2);
    // The wrapper is built anew for the removal, so it can only be found by receiver and method.
    EXPECT_TRUE(bus.RemoveSubscriber<BaseEvent>(EventHandlerFunc<BaseEvent>(&a, &Counter::Handle)));
    EXPECT_FALSE(bus.RemoveSubscriber<BaseEvent>(EventHandlerFunc<BaseEvent>(&a, &Counter::Handle)));
    bus.PublishEventAsync(std::make_shared<BaseEvent>());
    EXPECT_EQ(a.calls, 0);
    EXPECT_EQ(b.calls, 1);

    // Object subscriptions remove by the object.
    auto recorder = std::make_shared<Recorder>();
    bus.AddSubscriber(ObjectOf(recorder));
    // The object is wrapped again for each call, so the match rests on the object inside. The
    // second removal finds nothing and returns false.
    EXPECT_TRUE(bus.RemoveSubscriber(ObjectOf(recorder)));
    EXPECT_FALSE(bus.RemoveSubscriber(ObjectOf(recorder)));
}

// Empty input is answered with an empty token or false instead of an exception, and the subscriber
// count stays at 0.
TEST(EventAggregator, EmptySubscribersAndTokensChangeNothing) {
    EventAggregator bus;
    EXPECT_FALSE(bus.AddSubscriber<BaseEvent>(std::shared_ptr<IEventSubscriber<BaseEvent>>()));
    EXPECT_FALSE(bus.AddSubscriber<BaseEvent>(EventHandlerFunc<BaseEvent>()));
    EXPECT_FALSE(bus.AddSubscriber(Object()));
    EXPECT_FALSE(bus.RemoveSubscriber(SubscriptionToken()));
    // A token that is not null but was not issued by this bus is refused as well.
    EXPECT_FALSE(bus.RemoveSubscriber(std::make_shared<ISubscriptionToken>()));
    EXPECT_FALSE(bus.RemoveSubscriber<BaseEvent>(std::make_shared<BaseOnly>()));
    EXPECT_EQ(bus.SubscribersCount(), 0);
}

// A publication works on the subscribers present when it started. Changes made by a handler take
// effect from the next publication on.
TEST(EventAggregator, HandlerThatUnsubscribesItselfIsCalledForTheCurrentPublicationOnly) {
    EventAggregator bus;
    int selfCalls = 0, otherCalls = 0, lateCalls = 0;
    // Declared before the subscription because the handler captures it by reference and reads it
    // when called, by which time the token has been assigned.
    SubscriptionToken self;
    self = bus.AddSubscriber<BaseEvent>(EventHandlerFunc<BaseEvent>([&](const std::shared_ptr<BaseEvent>&) {
        ++selfCalls;
        // Runs inside the publication on the same thread, so the bus must let that thread back in
        // without deadlock and must keep its walk over the subscribers intact.
        EXPECT_TRUE(bus.RemoveSubscriber(self));
        // Subscribed during a publication: reached from the next one on.
        bus.AddSubscriber<BaseEvent>(Counting<BaseEvent>(lateCalls));
        return Task<>();
    }));
    bus.AddSubscriber<BaseEvent>(Counting<BaseEvent>(otherCalls));

    bus.PublishEventAsync(std::make_shared<BaseEvent>());
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(otherCalls, 1);
    EXPECT_EQ(lateCalls, 0);

    bus.PublishEventAsync(std::make_shared<BaseEvent>());
    // The second publication no longer reaches the removed handler. The other handler rises to 2,
    // and the late one, added once during the first round, gets its first call.
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(otherCalls, 2);
    EXPECT_EQ(lateCalls, 1);
}

// The inner publication starts while the outer one is still running on the same thread. Its task
// is returned as the handler's own, so the outer result also covers the inner work.
TEST(EventAggregator, HandlerMayPublishOnTheSameBus) {
    EventAggregator bus;
    int other = 0;
    bus.AddSubscriber<OtherEvent>(Counting<OtherEvent>(other));
    bus.AddSubscriber<BaseEvent>(EventHandlerFunc<BaseEvent>([&](const std::shared_ptr<BaseEvent>&) {
        return bus.PublishEventAsync(std::make_shared<OtherEvent>());
    }));
    EXPECT_TRUE(bus.PublishEventAsync(std::make_shared<BaseEvent>()).IsCompletedSuccessfully());
    EXPECT_EQ(other, 1);
}

TEST(EventAggregator, ThrowingHandlerStopsThePublicationAndReleasesTheLock) {
    EventAggregator bus;
    int before = 0, after = 0;
    bus.AddSubscriber<BaseEvent>(Counting<BaseEvent>(before));
    // The return type is spelled out because a lambda that only throws would otherwise be deduced
    // to return void.
    bus.AddSubscriber<BaseEvent>(EventHandlerFunc<BaseEvent>([](const std::shared_ptr<BaseEvent>&) -> Task<> {
        throw std::runtime_error("handler failed");
    }));
    bus.AddSubscriber<BaseEvent>(Counting<BaseEvent>(after));

    // The exception leaves the publish call itself and is not stored in a task. Handlers run in
    // subscription order, so the one before the throw has run and the one after has not.
    EXPECT_THROW(bus.PublishEventAsync(std::make_shared<BaseEvent>()), std::runtime_error);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 0);

    // The lock is free again: another thread can subscribe.
    std::thread other([&] { bus.AddSubscriber<OtherEvent>(Counting<OtherEvent>(after)); });
    other.join();
    // Three BaseEvent subscriptions, the throwing one included, plus the new OtherEvent one make
    // 4: a failure does not unsubscribe the handler.
    EXPECT_EQ(bus.SubscribersCount(), 4);
}

// Two handlers return tasks completed by hand and the third returns an empty task, which the
// combined task must neither wait for nor trip over.
TEST(EventAggregator, HandlerTasksAreCombinedIntoOne) {
    EventAggregator bus;
    TaskCompletionSource<> first, second;
    bus.AddSubscriber<BaseEvent>(EventHandlerFunc<BaseEvent>([&](const std::shared_ptr<BaseEvent>&) { return first.GetTask(); }));
    bus.AddSubscriber<BaseEvent>(EventHandlerFunc<BaseEvent>([&](const std::shared_ptr<BaseEvent>&) { return second.GetTask(); }));
    bus.AddSubscriber<BaseEvent>(EventHandlerFunc<BaseEvent>([](const std::shared_ptr<BaseEvent>&) { return Task<>(); }));

    Task<> all = bus.PublishEventAsync(std::make_shared<BaseEvent>());
    EXPECT_FALSE(all.IsCompleted());
    first.SetResult();
    // One of the two pending tasks is done, so the combined one still has to wait.
    EXPECT_FALSE(all.IsCompleted());
    second.SetException(std::make_exception_ptr(InvalidOperationException("late failure")));
    // Checked straight after SetException with no wait, so the combined task must already have
    // settled when that call returns.
    ASSERT_TRUE(all.IsFaulted());
    EXPECT_EQ(ExceptionMessage(all.Exception()), "late failure");
}

// A scope registers its subscriptions with the bus and keeps its own record of them. It counts
// only its own, while the bus counts all: 2 in the scope and 2 + 1 = 3 on the bus.
TEST(EventAggregator, DisposingAScopeRemovesItsSubscriptionsAndLeavesItUsable) {
    EventAggregator bus;
    int outside = 0, a = 0, b = 0, later = 0;
    bus.AddSubscriber<BaseEvent>(Counting<BaseEvent>(outside));
    auto scope = bus.CreateScope();
    scope->AddSubscriber<BaseEvent>(Counting<BaseEvent>(a));
    scope->AddSubscriber<BaseEvent>(Counting<BaseEvent>(b));
    EXPECT_EQ(scope->SubscribersCount(), 2);
    EXPECT_EQ(bus.SubscribersCount(), 3);

    scope->Dispose();
    EXPECT_EQ(scope->SubscribersCount(), 0);
    EXPECT_EQ(bus.SubscribersCount(), 1);
    // Disposing again finds no recorded tokens and must leave the outside subscription alone.
    scope->Dispose();
    EXPECT_EQ(bus.SubscribersCount(), 1);

    SubscriptionToken token = scope->AddSubscriber<BaseEvent>(Counting<BaseEvent>(later));
    bus.PublishEventAsync(std::make_shared<BaseEvent>());
    EXPECT_EQ(outside, 1);
    EXPECT_EQ(a + b, 0);
    EXPECT_EQ(later, 1);

    // Removal through the scope has to update both records: the scope drops to 0 and the bus goes
    // back to its one outside entry.
    EXPECT_TRUE(scope->RemoveSubscriber(token));
    EXPECT_EQ(scope->SubscribersCount(), 0);
    EXPECT_EQ(bus.SubscribersCount(), 1);

    // Removal by subscriber through the scope also forgets the scope's token.
    Counter counter;
    scope->AddSubscriber<BaseEvent>(EventHandlerFunc<BaseEvent>(&counter, &Counter::Handle));
    EXPECT_TRUE(scope->RemoveSubscriber<BaseEvent>(EventHandlerFunc<BaseEvent>(&counter, &Counter::Handle)));
    EXPECT_FALSE(scope->RemoveSubscriber<BaseEvent>(EventHandlerFunc<BaseEvent>(&counter, &Counter::Handle)));
    EXPECT_EQ(scope->SubscribersCount(), 0);
}

// Recomputes the hash independently: identity times 31, plus the type hash, plus 16337. With an
// identity of 2 and a type hash of 3 it would be 62 + 3 + 16337 = 16402.
TEST(EventAggregator, SimpleDescriptorHashFollowsItsFormula) {
    auto subscriber = std::make_shared<BaseOnly>();
    // The formula uses the address of the interface part, so the pointer is converted before the
    // hash is taken.
    std::shared_ptr<IEventSubscriber<BaseEvent>> asInterface = subscriber;
    SimpleSubscriberDescriptor<BaseEvent> descriptor(asInterface);
    // Unsigned arithmetic wraps on overflow, where signed overflow would be undefined; the result
    // is turned back into a signed value only for the comparison.
    const std::uint32_t expected = static_cast<std::uint32_t>(IdentityHashCode(asInterface.get())) * 31u +
                                   static_cast<std::uint32_t>(TypeHashCode(TypeOf<BaseEvent>())) + 16337u;
    EXPECT_EQ(descriptor.GetHashCode(), static_cast<std::int32_t>(expected));
    EXPECT_TRUE(descriptor.Equals(SimpleSubscriberDescriptor<BaseEvent>(asInterface)));
    // A descriptor of the other kind is not equal even though both wrap the same object.
    EXPECT_FALSE(descriptor.Equals(ComplexSubscriberDescriptor(ObjectOf(subscriber))));
}

// Each thread adds, publishes, counts and removes in a loop, so the subscriber list changes while
// other threads publish. The one BaseEvent handler must still see every publication.
TEST(EventAggregator, ConcurrentPublishersAndSubscribersStayConsistent) {
    EventAggregator bus;
    std::atomic<int> received{0};
    bus.AddSubscriber<BaseEvent>(EventHandlerFunc<BaseEvent>([&](const std::shared_ptr<BaseEvent>&) {
        // The counter is atomic because several threads may run the handler at once. Relaxed order
        // is enough, since the joins order the final read after all additions.
        received.fetch_add(1, std::memory_order_relaxed);
        return Task<>();
    }));
    constexpr int kThreads = 4;
    constexpr int kRounds = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&bus] {
            for (int i = 0; i < kRounds; ++i) {
                // Captured by reference by a handler that lives for one round only. OtherEvent is
                // not published in this test, and the token is removed before the variable goes
                // out of scope.
                int ignored = 0;
                SubscriptionToken token = bus.AddSubscriber<OtherEvent>(Counting<OtherEvent>(ignored));
                bus.PublishEventAsync(std::make_shared<BaseEvent>());
                (void)bus.SubscribersCount();
                EXPECT_TRUE(bus.RemoveSubscriber(token));
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // 4 threads times 300 rounds make 1200 deliveries.
    EXPECT_EQ(received.load(), kThreads * kRounds);
    EXPECT_EQ(bus.SubscribersCount(), 1);
}

// Subscriptions made through the static calls persist between them, so all three tokens are
// removed before the test ends.
TEST(EventDispatcher, DispatchesWithoutWaitingAndWrapsActionsAsNewSubscriptions) {
    int functionCalls = 0, actionCalls = 0;
    // Is not completed, so a Dispatch that waited for its handlers would hang here.
    TaskCompletionSource<> never;
    SubscriptionToken function = EventDispatcher::Subscribe<OtherEvent>(
        EventHandlerFunc<OtherEvent>([&](const std::shared_ptr<OtherEvent>&) {
            ++functionCalls;
            return never.GetTask();
        }));
    // Returns nothing, so Subscribe has to wrap it into a task-returning handler. Each wrap is a
    // new identity: the same action subscribed twice is called twice, unlike a repeated receiver
    // and method.
    auto action = [&](const std::shared_ptr<OtherEvent>&) { ++actionCalls; };
    SubscriptionToken first = EventDispatcher::Subscribe<OtherEvent>(action);
    SubscriptionToken second = EventDispatcher::Subscribe<OtherEvent>(action);

    EventDispatcher::Dispatch(std::make_shared<OtherEvent>());
    EXPECT_EQ(functionCalls, 1);
    EXPECT_EQ(actionCalls, 2);

    EXPECT_TRUE(EventDispatcher::Unsubscribe(first));
    EXPECT_FALSE(EventDispatcher::Unsubscribe(first));
    EventDispatcher::Dispatch(std::make_shared<OtherEvent>());
    // One action subscription is left, so the count goes from 2 to 3, and the function handler
    // reaches 2.
    EXPECT_EQ(actionCalls, 3);
    EXPECT_TRUE(EventDispatcher::Unsubscribe(second));
    EXPECT_TRUE(EventDispatcher::Unsubscribe(function));
    EventDispatcher::Dispatch(std::make_shared<OtherEvent>());
    // Still 2 after the third dispatch, because nothing is subscribed any more.
    EXPECT_EQ(functionCalls, 2);
}

}  // namespace
