/*
 * Holds a task's continuations until it finishes; one added later runs at once on the thread that
 * adds it. Delay and WhenAll build on this by completing a source from a timer, a cancellation or
 * the last input task. Exceptions that escape a continuation or pooled work are logged, and the
 * remaining continuations or queued work still run. Coroutines reach the main thread through its
 * queue, and RunOnWorker hands work to a small thread pool.
 */
#include "core/system/Task.h"

#include "core/helpers/CustomDebug.h"
#include "engine/runtime/MainThreadQueue.h"

#include <deque>
#include <thread>

namespace Modules::General {

namespace detail {

// Checks the status and stores the continuation under one lock. False means the task had already
// finished and nothing was stored, so the caller has to run it.
bool TaskStateBase::TryAddContinuation(std::function<void()> continuation) {
    std::lock_guard lock(mutex_);
    if (Status() != TaskStatus::Running) return false;
    continuations_.push_back(std::move(continuation));
    return true;
}

void TaskStateBase::OnCompleted(std::function<void()> continuation) {
    // Passes a copy, so the original is still there to run on this thread when the task has
    // already finished.
    if (!TryAddContinuation(continuation)) {
        std::vector<std::function<void()>> one;
        one.push_back(std::move(continuation));
        RunContinuations(one);
    }
}

void TaskStateBase::ThrowIfFailed() const {
    switch (Status()) {
        case TaskStatus::Faulted: std::rethrow_exception(error_);
        case TaskStatus::Canceled: throw OperationCanceledException("A task was canceled.");
        case TaskStatus::Running: throw InvalidOperationException("The task has not completed.");
        default: return;
    }
}

void TaskStateBase::Wait() const {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return Status() != TaskStatus::Running; });
}

void TaskStateBase::RunContinuations(std::vector<std::function<void()>>& continuations) {
    for (auto& c : continuations) {
        try {
            c();
        } catch (...) {
            ReportUnobservedFailure(std::current_exception());
        }
    }
}

void ReportUnobservedFailure(const std::exception_ptr& error) {
    CustomDebug::LogError("Unobserved task failure: " + ExceptionMessage(error));
}

void ScheduleTimeout(IClock::Duration timeout, IClock* clock, std::function<void()> onTimeout) {
    IClock& c = clock ? *clock : IClock::Default();
    c.Schedule(c.Now() + timeout, std::move(onTimeout));
}

std::exception_ptr MakeTimeoutError() {
    return std::make_exception_ptr(TimeoutException("The operation has timed out."));
}

// No failures give null, one is passed on unwrapped, and two or more become a single
// AggregateException.
std::exception_ptr CombineFailures(std::vector<std::exception_ptr> failures) {
    if (failures.empty()) return nullptr;
    if (failures.size() == 1) return failures.front();
    return std::make_exception_ptr(AggregateException(std::move(failures)));
}

}  // namespace detail

Task<> Task<void>::CompletedTask() {
    static const Task done = [] {
        auto state = std::make_shared<detail::TaskStateBase>();
        state->TrySetSuccess();
        return Task(std::move(state));
    }();
    return done;
}

Task<> Task<void>::FromException(std::exception_ptr error) {
    auto state = std::make_shared<detail::TaskStateBase>();
    state->TrySetException(std::move(error));
    return Task(std::move(state));
}

Task<> Task<void>::FromCanceled() {
    auto state = std::make_shared<detail::TaskStateBase>();
    state->TrySetCanceled();
    return Task(std::move(state));
}

Task<> Delay(IClock::Duration delay, CancellationToken token, IClock* clock) {
    // Tested before the duration, so a canceled token with a zero delay gives a canceled task, not
    // a completed one.
    if (token.IsCancellationRequested()) return Task<>::FromCanceled();
    if (delay <= IClock::Duration::zero()) return Task<>::CompletedTask();
    IClock& c = clock ? *clock : IClock::Default();
    TaskCompletionSource<> source;
    auto registration = std::make_shared<CancellationRegistration>();
    if (token.CanBeCanceled()) *registration = token.Register([source] { source.TrySetCanceled(); });
    c.Schedule(c.Now() + delay, [source] { source.TrySetResult(); });
    Task<> task = source.GetTask();
    // Drops the token's callback once the task ends either way, so a long-lived token does not
    // collect callbacks from finished delays.
    task.ContinueWith([registration](const Task<>&) { registration->Dispose(); });
    return task;
}

Task<> WhenAll(std::vector<Task<>> tasks) {
    if (tasks.empty()) return Task<>::CompletedTask();
    struct Join {
        std::atomic<std::size_t> remaining;
        TaskCompletionSource<> source;
        std::vector<Task<>> tasks;
    };
    auto join = std::make_shared<Join>();
    // Set before any continuation is attached, because a task that has already finished can count
    // down during the loop.
    join->remaining = tasks.size();
    join->tasks = std::move(tasks);
    Task<> result = join->source.GetTask();
    for (const auto& task : join->tasks) {
        task.ContinueWith([join](const Task<>&) {
            // fetch_sub returns the old value: with three tasks the continuations see 3, 2 and 1,
            // and only the one that sees 1 goes on.
            if (join->remaining.fetch_sub(1) != 1) return;
            std::vector<std::exception_ptr> failures;
            bool canceled = false;
            for (const auto& t : join->tasks) {
                if (t.IsFaulted()) failures.push_back(t.Exception());
                else if (t.IsCanceled()) canceled = true;
            }
            std::vector<Task<>> keep;
            // Join holds the tasks and their continuations hold Join; emptying the list breaks
            // that cycle.
            keep.swap(join->tasks);
            // A failure outranks a cancellation: one faulted and one canceled task give the
            // faulted one's exception.
            if (!failures.empty()) join->source.TrySetException(detail::CombineFailures(std::move(failures)));
            else if (canceled) join->source.TrySetCanceled();
            else join->source.TrySetResult();
        });
    }
    return result;
}

namespace {

// A few worker threads for RunOnWorker; they live for the process.
class WorkerPool {
public:
    static WorkerPool& Shared() {
        static WorkerPool* pool = new WorkerPool();  // never destroyed: workers may run at exit
        return *pool;
    }
    void Post(std::function<void()> work) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(work));
            // Starts a thread only when none is idle and fewer than eight exist; otherwise the
            // work stays queued for an existing worker.
            if (idle_ == 0 && threads_ < kMaxThreads) {
                ++threads_;
                std::thread([this] { Run(); }).detach();
            }
        }
        wake_.notify_one();
    }

private:
    static constexpr int kMaxThreads = 8;
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            ++idle_;
            wake_.wait(lock, [this] { return !queue_.empty(); });
            --idle_;
            auto work = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            try {
                work();
            } catch (...) {
                detail::ReportUnobservedFailure(std::current_exception());
            }
            // Destroys the work's captures while the lock is released, so their destructors can
            // post again without deadlock.
            work = nullptr;
            lock.lock();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    int threads_ = 0;
    int idle_ = 0;
};

// Resumes a coroutine from the main-thread queue; when the queue drops the call unrun, resumes it with
// a cancellation on the timer thread (never inside the queue's own lock).
struct MainThreadResumer {
    std::coroutine_handle<> handle;
    std::shared_ptr<std::atomic<bool>> dropped;
    bool ran = false;
    void Run() {
        // Set first, so the destructor does not resume the coroutine again even if resume throws.
        ran = true;
        handle.resume();
    }
    ~MainThreadResumer() {
        if (ran) return;
        dropped->store(true);
        auto h = handle;
        SystemClock::Shared().Schedule(SystemClock::Shared().Now(), [h] { h.resume(); });
    }
};

}  // namespace

void RunOnWorker(std::function<void()> work) { WorkerPool::Shared().Post(std::move(work)); }

bool MainThreadAwaiter::await_ready() const { return !alwaysPost && loom::MainThreadQueue::IsMainThread(); }

void MainThreadAwaiter::await_suspend(std::coroutine_handle<> handle) const {
    auto& q = queue ? *queue : loom::MainThreadQueue::Shared();
    // Shared because std::function copies its callable: the destructor, which treats an unrun call
    // as dropped, must run once, after the last copy is gone.
    auto resumer = std::make_shared<MainThreadResumer>();
    resumer->handle = handle;
    resumer->dropped = dropped;
    q.Post([resumer] { resumer->Run(); });
}

}  // namespace Modules::General
