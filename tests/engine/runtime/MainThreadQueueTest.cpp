/*
 * Checks a queue that carries closures from worker threads to the thread that drains it: Post
 * stores a call, and Drain later runs the stored calls and returns how many ran.
 */
#include "engine/runtime/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(MainThreadQueue, CallsPostedFromWorkersRunOnDrainInOrderPerThread) {
    loom::MainThreadQueue queue;
    // Needs no lock: the closures touch it only inside Drain, on this thread, not when they are
    // posted.
    std::vector<int> seen;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&queue, &seen, t] {
            for (int i = 0; i < 100; ++i) queue.Post([&seen, t, i] { seen.push_back(t * 1000 + i); });
        });
    }
    for (auto& w : workers) w.join();
    EXPECT_EQ(queue.Drain(), 400u);
    ASSERT_EQ(seen.size(), 400u);
    // Threads may interleave, so order is checked per thread only: 2037 is call 37 of thread 2 and
    // must follow a lower one.
    std::array<int, 4> last{-1, -1, -1, -1};
    for (int v : seen) {
        EXPECT_GT(v % 1000, last[v / 1000]);
        last[v / 1000] = v % 1000;
    }
}

TEST(MainThreadQueue, CallPostedDuringDrainWaitsForNextDrain) {
    loom::MainThreadQueue queue;
    int runs = 0;
    queue.Post([&] {
        ++runs;
        queue.Post([&] { ++runs; });
    });
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue.Pending(), 1u);
    queue.Drain();
    EXPECT_EQ(runs, 2);
}

TEST(MainThreadQueue, KnowsTheRecordedMainThread) {
    loom::MainThreadQueue::RecordMainThread();
    EXPECT_TRUE(loom::MainThreadQueue::IsMainThread());
    // Starts true, so false can only come from the worker.
    std::atomic<bool> onWorker{true};
    std::thread([&] { onWorker = loom::MainThreadQueue::IsMainThread(); }).join();
    EXPECT_FALSE(onWorker);
}

}  // namespace
