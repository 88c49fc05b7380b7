/*
 * Exercises an event that keeps handlers under ids: adding returns an id, raising calls the
 * handlers in the order they were added, and removing by id succeeds once. The cases go from plain
 * use, through a handler that changes the list while it is running, to several threads changing it
 * during raises.
 */
#include "game/state/StaticEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(StaticEvent, HandlersRunInOrderAndRemoveByTheirId) {
    StaticEvent<int> event;
    std::vector<int> seen;
    const auto a = event.Add([&](int v) { seen.push_back(v); });
    const auto b = event.Add([&](int v) { seen.push_back(v * 10); });
    EXPECT_EQ(event.Add(nullptr), 0u);
    event.Raise(1);
    EXPECT_TRUE(event.Remove(a));
    EXPECT_FALSE(event.Remove(a));
    event.Raise(2);
    EXPECT_TRUE(event.Remove(b));
    event.Raise(3);
    // Raise(1) gives 1 and 10, Raise(2) reaches only the second handler and gives 20, and Raise(3)
    // finds none.
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
    EXPECT_EQ(event.HandlerCount(), 0u);
}

TEST(StaticEvent, ChangesDuringARaiseApplyFromTheNextRaise) {
    StaticEvent<> event;
    int late = 0;
    // Declared before the handler because the lambda captures it by reference; Add fills it in
    // before the first Raise reads it.
    StaticEvent<>::Id self = 0;
    self = event.Add([&] {
        event.Remove(self);
        event.Add([&] { ++late; });
    });
    event.Raise();
    EXPECT_EQ(late, 0);
    event.Raise();
    EXPECT_EQ(late, 1);
}

TEST(StaticEvent, ConcurrentAddAndRemoveLoseNoHandler) {
    StaticEvent<> event;
    std::atomic<int> calls{0};
    const auto kept = event.Add([&] { ++calls; });
    constexpr int kThreads = 4;
    constexpr int kRounds = 200;
    std::vector<std::thread> threads;
    std::atomic<bool> stop{false};
    std::thread raiser([&] {
        while (!stop) event.Raise();
    });
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            std::vector<StaticEvent<>::Id> mine;
            for (int i = 0; i < kRounds; ++i) mine.push_back(event.Add([] {}));
            for (auto id : mine) EXPECT_TRUE(event.Remove(id));
        });
    }
    for (auto& t : threads) t.join();
    // Set only after the workers have joined, so raises overlap their 800 adds and removes.
    stop = true;
    raiser.join();
    EXPECT_EQ(event.HandlerCount(), 1u);
    const int before = calls;
    event.Raise();
    EXPECT_EQ(calls, before + 1);
    event.Remove(kept);
}

}  // namespace
