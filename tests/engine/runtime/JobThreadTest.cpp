#include "engine/runtime/JobThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace {

// Jobs run one at a time in the order they were queued; a thread that goes finishes the job in work
// and drops the ones still waiting.
TEST(JobThread, RunsInOrderAndDropsWhatWaitsWhenItGoes) {
    std::vector<int> ran;
    std::atomic<int> count{0};
    std::promise<void> started, release;
    std::shared_future<void> released = release.get_future().share();
    std::thread releaser;
    {
        loom::JobThread thread(loom::JobThread::Priority::Lowered);
        for (int i = 0; i < 5; ++i) thread.Enqueue([&, i] { ran.push_back(i); ++count; });
        std::promise<void> fifthDone;
        thread.Enqueue([&] { fifthDone.set_value(); });
        fifthDone.get_future().wait();
        EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));

        thread.Enqueue([&] {
            started.set_value();
            released.wait();
            ++count;
        });
        thread.Enqueue([&] { count += 100; });  // still waiting when the thread goes
        started.get_future().wait();
        releaser = std::thread([&] { release.set_value(); });
    }
    releaser.join();
    EXPECT_EQ(count.load(), 6);
}

}  // namespace
