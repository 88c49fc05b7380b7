/*
 * Checks delegates, which are ordered lists of calls that can be compared, and an event whose
 * handlers change on several threads while it is raised. Removal finds a handler by the same
 * equality the first test lays down. A lambda is therefore unsubscribed with the very delegate
 * that was added, or a copy of it.
 */
#include "core/system/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using Modules::General::Action;
using Modules::General::Delegate;
using Modules::General::Event;

// Hit adds 1 and Other adds 100, so one total shows which method ran and how often.
struct Counter {
    int hits = 0;
    void Hit() { ++hits; }
    void Other() { hits += 100; }
};
int g_free = 0;
void FreeHit() { ++g_free; }

TEST(Delegate, SameMethodOnSameReceiverComparesEqual) {
    Counter a, b;
    auto lambda = [] {};
    Action lambdaDelegate(lambda);
    struct Case {
        Action x, y;
        bool equal;
    };
    // Copies of one lambda delegate are equal, but wrapping the lambda twice gives two different
    // delegates. Combined lists are equal when they hold the same calls in the same order.
    const Case cases[] = {
        {Action(&a, &Counter::Hit), Action(&a, &Counter::Hit), true},
        {Action(&a, &Counter::Hit), Action(&b, &Counter::Hit), false},
        {Action(&a, &Counter::Hit), Action(&a, &Counter::Other), false},
        {Action(&FreeHit), Action(&FreeHit), true},
        {lambdaDelegate, lambdaDelegate, true},
        {Action(lambda), Action(lambda), false},
        {Action::Combine(Action(&a, &Counter::Hit), Action(&FreeHit)),
         Action::Combine(Action(&a, &Counter::Hit), Action(&FreeHit)), true},
        {Action::Combine(Action(&a, &Counter::Hit), Action(&FreeHit)),
         Action::Combine(Action(&FreeHit), Action(&a, &Counter::Hit)), false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].x == cases[i].y, cases[i].equal) << i;
}

TEST(Delegate, RemoveTakesTheLastOccurrence) {
    Counter a;
    Action hit(&a, &Counter::Hit), other(&a, &Counter::Other);
    Action list = hit;
    list += other;
    list += hit;
    list -= hit;  // the last hit goes: hit, other remain
    ASSERT_EQ(list.Count(), 2u);
    // Shows which hit went: removing the first one would have left other, hit.
    EXPECT_TRUE(list == Action::Combine(hit, other));
    list -= Action(&FreeHit);  // absent: unchanged
    EXPECT_EQ(list.Count(), 2u);
    list();
    // One Hit and one Other: 1 + 100 = 101.
    EXPECT_EQ(a.hits, 101);
}

TEST(Event, HandlersAddedAndRemovedFromManyThreadsWhileRaised) {
    Event<void(int)> event;
    std::atomic<long> sum{0};
    Delegate<void(int)> keep([&sum](int v) { sum += v; });
    event += keep;
    std::atomic<bool> stop{false};
    std::thread raiser([&] {
        while (!stop) event(1);
    });
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                // A new delegate each round, so the removal below takes this worker's own handler
                // and not another thread's.
                Delegate<void(int)> h([](int) {});
                event += h;
                event -= h;
            }
        });
    }
    // The workers finish while the event is still being raised, and only then is the raiser
    // stopped. Once it is joined too, sum no longer moves, so the single call with 5 must add
    // exactly 5.
    for (auto& w : workers) w.join();
    stop = true;
    raiser.join();
    // The workers removed what they added, so keep alone is left.
    EXPECT_EQ(event.Count(), 1u);
    long before = sum;
    event(5);
    EXPECT_EQ(sum, before + 5);
    event -= keep;
    EXPECT_FALSE(event.HasHandlers());
}

}  // namespace
