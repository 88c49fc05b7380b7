#pragma once

#include "core/system/CancellationToken.h"
#include "core/system/Clock.h"
#include "core/system/Exceptions.h"

#include <atomic>
#include <condition_variable>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace loom {
class MainThreadQueue;
}

namespace Modules::General {

enum class TaskStatus { Running, RanToCompletion, Canceled, Faulted };

template <class T = void>
class Task;

namespace detail {

// The shared completion state of a task: status, failure, and the continuations waiting for it.
class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    virtual ~TaskStateBase() = default;

    TaskStatus Status() const { return status_.load(std::memory_order_acquire); }
    bool IsCompleted() const { return Status() != TaskStatus::Running; }

    // Keeps `continuation` to run when the task completes; false (and nothing kept) when it already has.
    bool TryAddContinuation(std::function<void()> continuation);
    // Runs `continuation` when the task completes, at once when it already has.
    void OnCompleted(std::function<void()> continuation);

    bool TrySetSuccess() { return Complete(TaskStatus::RanToCompletion, nullptr); }
    bool TrySetCanceled() { return Complete(TaskStatus::Canceled, nullptr); }
    bool TrySetException(std::exception_ptr error) { return Complete(TaskStatus::Faulted, std::move(error)); }

    std::exception_ptr Error() const { return IsCompleted() ? error_ : nullptr; }
    // Faulted: rethrows the failure; cancelled: throws OperationCanceledException.
    void ThrowIfFailed() const;
    void Wait() const;

protected:
    // Completes under the lock (`write` stores a result first); runs the continuations outside it.
    template <class Write>
    bool CompleteWith(TaskStatus status, std::exception_ptr error, Write&& write) {
        std::vector<std::function<void()>> continuations;
        {
            std::lock_guard lock(mutex_);
            if (Status() != TaskStatus::Running) return false;
            write();
            error_ = std::move(error);
            status_.store(status, std::memory_order_release);
            continuations.swap(continuations_);
        }
        done_.notify_all();
        RunContinuations(continuations);
        return true;
    }
    bool Complete(TaskStatus status, std::exception_ptr error) {
        return CompleteWith(status, std::move(error), [] {});
    }

private:
    static void RunContinuations(std::vector<std::function<void()>>& continuations);

    mutable std::mutex mutex_;
    mutable std::condition_variable done_;
    std::atomic<TaskStatus> status_{TaskStatus::Running};
    std::exception_ptr error_;
    std::vector<std::function<void()>> continuations_;
};

template <class T>
class TaskState final : public TaskStateBase {
public:
    template <class U>
    bool TrySetResult(U&& value) {
        return CompleteWith(TaskStatus::RanToCompletion, nullptr, [&] { value_.emplace(std::forward<U>(value)); });
    }
    const T& Value() const { return *value_; }

private:
    std::optional<T> value_;
};

template <class T>
struct TaskPromise;

// Reports a failure nobody awaited (Forget, failing continuations).
void ReportUnobservedFailure(const std::exception_ptr& error);

}  // namespace detail

// The operations every task has; State is detail::TaskStateBase or detail::TaskState<T>.
template <class Derived, class State>
class TaskBase {
public:
    bool IsValid() const { return state_ != nullptr; }
    TaskStatus Status() const { return Checked().Status(); }
    bool IsCompleted() const { return Checked().IsCompleted(); }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::RanToCompletion; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    // The failure of a faulted task, else null.
    std::exception_ptr Exception() const { return Checked().Error(); }
    // Blocks the calling thread until the task completed (never on the thread that must complete it).
    void Wait() const { Checked().Wait(); }

    // Calls `continuation(task)` when the task completes, on the completing thread (at once when done).
    template <class F>
    void ContinueWith(F continuation) const {
        Derived self = static_cast<const Derived&>(*this);
        Checked().OnCompleted([self, continuation = std::move(continuation)]() mutable { continuation(self); });
    }

    // Lets the task run on without anyone waiting; a failure is written to the log.
    void Forget() const {
        if (!state_) return;
        auto state = state_;
        state->OnCompleted([raw = state.get()] {
            if (raw->Status() == TaskStatus::Faulted) detail::ReportUnobservedFailure(raw->Error());
        });
    }

    const std::shared_ptr<State>& StatePointer() const { return state_; }

    friend bool operator==(const TaskBase& a, const TaskBase& b) { return a.state_ == b.state_; }

protected:
    TaskBase() = default;
    explicit TaskBase(std::shared_ptr<State> state) : state_(std::move(state)) {}
    State& Checked() const {
        if (!state_) throw InvalidOperationException("The task is empty.");
        return *state_;
    }

    std::shared_ptr<State> state_;
};

namespace detail {
template <class State>
struct TaskAwaiterBase {
    std::shared_ptr<State> state;
    bool await_ready() const { return state->IsCompleted(); }
    bool await_suspend(std::coroutine_handle<> handle) const {
        return state->TryAddContinuation([handle] { handle.resume(); });
    }
};
}  // namespace detail

// A task without a result. Hot: the work starts when the task is made; copies share one completion.
template <>
class Task<void> : public TaskBase<Task<void>, detail::TaskStateBase> {
public:
    using promise_type = detail::TaskPromise<void>;

    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskStateBase> state) : TaskBase(std::move(state)) {}
    // Any task, seen as a task without result.
    template <class U>
    Task(const Task<U>& other) : TaskBase(other.StatePointer()) {}

    // Rethrows the failure; OperationCanceledException when cancelled. Blocks until done.
    void GetResult() const {
        Wait();
        Checked().ThrowIfFailed();
    }

    static Task CompletedTask();
    static Task FromException(std::exception_ptr error);
    static Task FromCanceled();

    auto operator co_await() const {
        struct Awaiter : detail::TaskAwaiterBase<detail::TaskStateBase> {
            void await_resume() const { state->ThrowIfFailed(); }
        };
        Checked();
        return Awaiter{{state_}};
    }
};

// A task with a result of type T (copyable; every awaiter receives a copy).
template <class T>
class Task : public TaskBase<Task<T>, detail::TaskState<T>> {
    using Base = TaskBase<Task<T>, detail::TaskState<T>>;

public:
    using promise_type = detail::TaskPromise<T>;
    using ValueType = T;

    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : Base(std::move(state)) {}

    // Blocks until done; the result, or the failure rethrown (OperationCanceledException when cancelled).
    const T& Result() const {
        this->Wait();
        this->Checked().ThrowIfFailed();
        return this->state_->Value();
    }

    static Task FromResult(T value) {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->TrySetResult(std::move(value));
        return Task(std::move(state));
    }
    static Task FromException(std::exception_ptr error) {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->TrySetException(std::move(error));
        return Task(std::move(state));
    }
    static Task FromCanceled() {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->TrySetCanceled();
        return Task(std::move(state));
    }

    auto operator co_await() const {
        this->Checked();
        struct Awaiter : detail::TaskAwaiterBase<detail::TaskState<T>> {
            T await_resume() const {
                this->state->ThrowIfFailed();
                return this->state->Value();
            }
        };
        return Awaiter{{this->state_}};
    }
};

namespace detail {

template <class State>
struct TaskPromiseBase {
    std::shared_ptr<State> state = std::make_shared<State>();

    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept {
        try {
            throw;
        } catch (const OperationCanceledException&) {
            state->TrySetCanceled();
        } catch (...) {
            state->TrySetException(std::current_exception());
        }
    }
};

template <class T>
struct TaskPromise : TaskPromiseBase<TaskState<T>> {
    Task<T> get_return_object() { return Task<T>(this->state); }
    template <class U>
    void return_value(U&& value) {
        this->state->TrySetResult(std::forward<U>(value));
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase<TaskStateBase> {
    Task<void> get_return_object() { return Task<void>(state); }
    void return_void() { state->TrySetSuccess(); }
};

// Holds what a TaskCompletionSource completes; when the last source copy goes without completing the
// task, the task is cancelled, so nothing waits for ever on an abandoned source.
template <class State>
struct SourceHolder {
    std::shared_ptr<State> state = std::make_shared<State>();
    ~SourceHolder() { state->TrySetCanceled(); }
};

}  // namespace detail

// Completes a task by hand (callbacks into tasks). Copies share the task; the task is cancelled when the
// last copy is dropped before completing it.
template <class T = void>
class TaskCompletionSource {
    using State = std::conditional_t<std::is_void_v<T>, detail::TaskStateBase, detail::TaskState<T>>;

public:
    TaskCompletionSource() : holder_(std::make_shared<detail::SourceHolder<State>>()) {}

    Task<T> GetTask() const { return Task<T>(holder_->state); }

    template <class U = T>
        requires(!std::is_void_v<U>)
    bool TrySetResult(U value) const {
        return holder_->state->TrySetResult(std::move(value));
    }
    template <class U = T>
        requires std::is_void_v<U>
    bool TrySetResult() const {
        return holder_->state->TrySetSuccess();
    }
    bool TrySetException(std::exception_ptr error) const { return holder_->state->TrySetException(std::move(error)); }
    bool TrySetCanceled() const { return holder_->state->TrySetCanceled(); }

    // As the Try forms, but a second completion raises InvalidOperationException.
    template <class U = T>
        requires(!std::is_void_v<U>)
    void SetResult(U value) const {
        if (!TrySetResult(std::move(value))) ThrowCompleted();
    }
    template <class U = T>
        requires std::is_void_v<U>
    void SetResult() const {
        if (!TrySetResult()) ThrowCompleted();
    }
    void SetException(std::exception_ptr error) const {
        if (!TrySetException(std::move(error))) ThrowCompleted();
    }
    void SetCanceled() const {
        if (!TrySetCanceled()) ThrowCompleted();
    }

    // Completes like `task` completed.
    template <class U>
    bool TrySetFrom(const Task<U>& task) const {
        switch (task.Status()) {
            case TaskStatus::Faulted: return TrySetException(task.Exception());
            case TaskStatus::Canceled: return TrySetCanceled();
            case TaskStatus::RanToCompletion:
                if constexpr (std::is_void_v<T>) return TrySetResult();
                else if constexpr (!std::is_void_v<U>) return TrySetResult(task.Result());
                else return false;
            default: return false;
        }
    }

private:
    [[noreturn]] static void ThrowCompleted() {
        throw InvalidOperationException(
            "An attempt was made to transition a task to a final state when it had already completed.");
    }
    std::shared_ptr<detail::SourceHolder<State>> holder_;
};

// Completes after `delay` on `clock` (the default clock when null); cancelled when `token` is.
Task<> Delay(IClock::Duration delay, CancellationToken token = {}, IClock* clock = nullptr);
inline Task<> Delay(std::int64_t milliseconds, CancellationToken token = {}, IClock* clock = nullptr) {
    return Delay(std::chrono::milliseconds(milliseconds), std::move(token), clock);
}

namespace detail {
void ScheduleTimeout(IClock::Duration timeout, IClock* clock, std::function<void()> onTimeout);
std::exception_ptr MakeTimeoutError();
}  // namespace detail

// Completes like `task`, but fails with TimeoutException("The operation has timed out.") when `task` has
// not completed after `timeout` (negative: no limit), and is cancelled when `token` is first.
template <class T>
Task<T> WithTimeout(const Task<T>& task, IClock::Duration timeout, CancellationToken token = {},
                    IClock* clock = nullptr) {
    if (task.IsCompleted()) return task;
    TaskCompletionSource<T> source;
    auto registration = std::make_shared<CancellationRegistration>();
    if (token.CanBeCanceled()) *registration = token.Register([source] { source.TrySetCanceled(); });
    if (timeout >= IClock::Duration::zero())
        detail::ScheduleTimeout(timeout, clock, [source] { source.TrySetException(detail::MakeTimeoutError()); });
    task.ContinueWith([source](const Task<T>& done) { source.TrySetFrom(done); });
    Task<T> result = source.GetTask();
    result.ContinueWith([registration](const Task<T>&) { registration->Dispose(); });
    return result;
}

namespace detail {
// Failures of a finished group, in input order: one stays itself, several become an AggregateException.
std::exception_ptr CombineFailures(std::vector<std::exception_ptr> failures);
}  // namespace detail

// Completes when every task has: faulted when any failed (the one failure, or an AggregateException of
// all), else cancelled when any was, else successfully. No tasks: completed at once.
Task<> WhenAll(std::vector<Task<>> tasks);

template <class... U>
Task<> WhenAll(const Task<U>&... tasks) {
    return WhenAll(std::vector<Task<>>{Task<>(tasks)...});
}

// The results in input order.
template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<Task<>> plain(tasks.begin(), tasks.end());
    TaskCompletionSource<std::vector<T>> source;
    WhenAll(std::move(plain)).ContinueWith([source, tasks = std::move(tasks)](const Task<>& all) {
        if (all.IsCompletedSuccessfully()) {
            std::vector<T> results;
            results.reserve(tasks.size());
            for (const auto& t : tasks) results.push_back(t.Result());
            source.TrySetResult(std::move(results));
        } else {
            source.TrySetFrom(all);
        }
    });
    return source.GetTask();
}

// Runs `work` on a worker thread of the process.
void RunOnWorker(std::function<void()> work);

template <class F, class R = std::invoke_result_t<F&>>
Task<R> RunAsync(F work) {
    TaskCompletionSource<R> source;
    RunOnWorker([source, work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<R>) {
                work();
                source.TrySetResult();
            } else {
                source.TrySetResult(work());
            }
        } catch (const OperationCanceledException&) {
            source.TrySetCanceled();
        } catch (...) {
            source.TrySetException(std::current_exception());
        }
    });
    return source.GetTask();
}

// `co_await SwitchToMainThread()`: continues on the main thread, through the engine's main-thread queue
// (the next drain), or at once when already on it. A resumption the queue drops without running
// continues with OperationCanceledException, off the main thread.
struct MainThreadAwaiter {
    loom::MainThreadQueue* queue;
    bool alwaysPost;
    std::shared_ptr<std::atomic<bool>> dropped = std::make_shared<std::atomic<bool>>(false);

    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> handle) const;
    void await_resume() const {
        if (dropped->load()) throw OperationCanceledException();
    }
};

// `queue` null: the engine's shared queue. `alwaysPost`: wait for the next drain even on the main thread.
inline MainThreadAwaiter SwitchToMainThread(loom::MainThreadQueue* queue = nullptr, bool alwaysPost = false) {
    return MainThreadAwaiter{queue, alwaysPost};
}

}  // namespace Modules::General
