/*
 * Drives coroutines step by step: completion sources, a manual clock and a queue drained by the
 * test decide when each await resumes. Outside the queue test, awaiting coroutines are expected to
 * have advanced by the time SetResult, Cancel or a clock step returns, so the status is checked
 * straight afterwards without waiting.
 */
#include "core/system/Task.h"

#include "engine/runtime/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace Modules::General;

Task<int> AddAfter(Task<int> a, Task<int> b) {
    int x = co_await a;
    int y = co_await b;
    co_return x + y;
}

Task<> Throws() {
    // Having an await makes this a coroutine, so the exception ends up stored in the returned task
    // instead of leaving the call.
    co_await Task<>::CompletedTask();
    throw InvalidOperationException("boom");
}

// The clock is held by reference across the suspension, so it must outlive the task. The 100 ms
// pass on that clock, not in real time.
Task<int> DelayedValue(ManualClock& clock, CancellationToken token, int value) {
    co_await Delay(100, token, &clock);
    co_return value;
}

TEST(Task, CoroutinesCompleteFromSourcesAndPropagateFailures) {
    TaskCompletionSource<int> a, b;
    Task<int> sum = AddAfter(a.GetTask(), b.GetTask());
    EXPECT_FALSE(sum.IsCompleted());
    a.SetResult(2);
    EXPECT_FALSE(sum.IsCompleted());
    b.SetResult(3);
    ASSERT_TRUE(sum.IsCompletedSuccessfully());
    EXPECT_EQ(sum.Result(), 5);
    // A source completes once: a second result throws and does not replace the first.
    EXPECT_THROW(a.SetResult(1), InvalidOperationException);

    Task<> failed = Throws();
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_THROW(failed.GetResult(), InvalidOperationException);
    EXPECT_EQ(ExceptionMessage(failed.Exception()), "boom");
}

TEST(Task, AbandonedSourceCancelsItsTaskAndItsAwaiters) {
    Task<int> waiting;
    {
        // Leaving the scope destroys the source with no result set. That cancels its task, and the
        // await in AddAfter passes the cancellation on, although the second operand was already
        // complete.
        TaskCompletionSource<int> dropped;
        waiting = AddAfter(dropped.GetTask(), Task<int>::FromResult(1));
    }
    EXPECT_TRUE(waiting.IsCanceled());
    EXPECT_THROW(waiting.Result(), OperationCanceledException);
}

TEST(Task, WhenAllCompletesWhenEveryTaskHas) {
    struct Case {
        const char* name;
        int fail;  // 0 none, 1 one failure, 2 two failures, 3 one cancellation
        TaskStatus status;
    };
    const Case cases[] = {{"all succeed", 0, TaskStatus::RanToCompletion},
                          {"one fails", 1, TaskStatus::Faulted},
                          {"two fail", 2, TaskStatus::Faulted},
                          {"one cancelled", 3, TaskStatus::Canceled}};
    for (const auto& c : cases) {
        TaskCompletionSource<int> s1, s2, s3;
        Task<std::vector<int>> all = WhenAll(std::vector<Task<int>>{s1.GetTask(), s2.GetTask(), s3.GetTask()});
        s1.SetResult(1);
        if (c.fail == 1 || c.fail == 2) s2.SetException(std::make_exception_ptr(FormatException("x")));
        else if (c.fail == 3) s2.SetCanceled();
        else s2.SetResult(2);
        // A failure or cancellation of the second task alone does not finish the combined one,
        // because the third is still open.
        EXPECT_FALSE(all.IsCompleted()) << c.name;
        if (c.fail == 2) s3.SetException(std::make_exception_ptr(KeyNotFoundException("y")));
        else s3.SetResult(3);
        EXPECT_EQ(all.Status(), c.status) << c.name;
        if (c.fail == 0) {
            EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));
        } else if (c.fail == 1) {
            EXPECT_THROW(all.Result(), FormatException);
        } else if (c.fail == 2) {
            // Several failures arrive wrapped together, while a single one is rethrown as its own
            // type.
            EXPECT_THROW(all.Result(), AggregateException);
        }
    }
    EXPECT_TRUE(WhenAll(std::vector<Task<>>{}).IsCompletedSuccessfully());
}

TEST(Task, DelayCancellationAndTimeoutOnAnInjectedClock) {
    ManualClock clock;
    CancellationTokenSource none, cancel;
    Task<int> plain = DelayedValue(clock, none.Token(), 7);
    Task<int> canceled = DelayedValue(clock, cancel.Token(), 8);
    TaskCompletionSource<int> never;
    Task<int> timed = WithTimeout(never.GetTask(), std::chrono::milliseconds(50), {}, &clock);

    // One short of the 50 ms limit, so the next single millisecond triggers the timeout. The plain
    // delay needs 100 ms and gets them as 49 + 1 + 50.
    clock.AdvanceMilliseconds(49);
    EXPECT_FALSE(timed.IsCompleted());
    cancel.Cancel();
    EXPECT_TRUE(canceled.IsCanceled());
    clock.AdvanceMilliseconds(1);
    ASSERT_TRUE(timed.IsFaulted());
    EXPECT_THROW(timed.Result(), TimeoutException);
    EXPECT_FALSE(plain.IsCompleted());
    clock.AdvanceMilliseconds(50);
    EXPECT_EQ(plain.Result(), 7);

    // Completed before the limit: the task's own outcome.
    TaskCompletionSource<int> quick;
    Task<int> inTime = WithTimeout(quick.GetTask(), std::chrono::milliseconds(50), {}, &clock);
    quick.SetResult(3);
    // Goes well past the limit, to show that the elapsed timeout does not replace the result
    // already delivered.
    clock.AdvanceMilliseconds(100);
    EXPECT_EQ(inTime.Result(), 3);
}

Task<std::thread::id> HopToMain(loom::MainThreadQueue* queue, bool alwaysPost = false) {
    co_await RunAsync([] { return 0; });  // most likely on a worker now
    co_await SwitchToMainThread(queue, alwaysPost);
    co_return std::this_thread::get_id();
}

TEST(Task, MainThreadContextResumesOnTheQueueDrain) {
    loom::MainThreadQueue::RecordMainThread();
    loom::MainThreadQueue queue;
    Task<std::thread::id> task = HopToMain(&queue);
    // This thread has to keep draining: a resumption posted to the queue runs only here, so a
    // plain Wait() could block for good.
    while (!task.IsCompleted()) {
        queue.Drain();
        std::this_thread::yield();
    }
    EXPECT_EQ(task.Result(), std::this_thread::get_id());

    // A resumption the queue drops comes back as a cancellation.
    Task<std::thread::id> dropped = HopToMain(&queue, true);
    while (queue.Pending() == 0 && !dropped.IsCompleted()) std::this_thread::yield();
    // The loop above waits until the resumption is queued. Clearing earlier would drop nothing,
    // and the later post would leave Wait() without anyone to drain it.
    queue.Clear();
    dropped.Wait();
    EXPECT_TRUE(dropped.IsCanceled());
}

}  // namespace
