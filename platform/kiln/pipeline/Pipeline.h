/*
 * Defines pipelines of tasks that share one context, the builder that assembles them, the executor
 * that runs them in turn, and a separate queue of configuration steps. A builder collects tasks in
 * a queue and hands that same queue to the pipeline, which prepares all of them and then awaits
 * them one by one. Failure and cancellation are flags on the pipeline: they do not stop the loop,
 * but ExecuteTaskAsync reads them before each task and skips those whose run case does not fit.
 * The final status is worked out from the same flags.
 */
#pragma once

#include "core/system/Exceptions.h"
#include "core/system/Task.h"
#include "engine/os/Log.h"
#include "engine/runtime/MainThreadQueue.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace Modules::Kiln::Pipelines {

using Modules::General::Task;

enum class PipelineStatus : std::int32_t { None = 0, WaitingToRun = 1, Running = 2, Succeeded = 3, Failed = 4, Canceled = 5 };
enum class PipelineTaskStatus : std::int32_t { None = 0, Succeeded = 1, Failed = 2, Canceled = 3 };
// The values are bits that can be combined; Always is 1 + 2 + 4 = 7.
enum class PipelineTaskRunCase : std::int32_t { None = 0, OnSuccess = 1, OnFailure = 2, OnCancel = 4, Always = 7 };
// True when the two share a bit: Has(Always, OnFailure) is 7 & 2 = 2, so true, while
// Has(OnSuccess, OnFailure) is 1 & 2 = 0, so false.
inline bool Has(PipelineTaskRunCase set, PipelineTaskRunCase flag) {
    return (static_cast<std::int32_t>(set) & static_cast<std::int32_t>(flag)) != 0;
}

class IPipeline {
public:
    virtual ~IPipeline() = default;
    virtual PipelineStatus Status() const = 0;
    virtual bool IsCompleted() const = 0;
    virtual bool IsCancellationRequested() const = 0;
    virtual bool HasFailedTasks() const = 0;
    virtual void RegisterException(std::exception_ptr failure) = 0;
    // Takes effect for the tasks that have not started yet.
    virtual void Cancel() = 0;
};

template <class T>
class IPipelineOf : public virtual IPipeline {
public:
    virtual T& Context() = 0;
};

class IExecutablePipeline : public virtual IPipeline {
public:
    virtual Task<PipelineStatus> ExecuteAsync() = 0;
};

class IPipelineContext {
public:
    virtual ~IPipelineContext() = default;
};
class NullPipelineContext final : public IPipelineContext {};

template <class TContext>
class IPipelineTask {
public:
    virtual ~IPipelineTask() = default;
    virtual PipelineTaskRunCase RunCase() const = 0;
    virtual PipelineTaskStatus Status() const = 0;
    virtual void Prepare(IPipeline& pipeline) = 0;
    virtual Task<PipelineTaskStatus> ExecuteAsync(IPipeline& pipeline, TContext& context) = 0;
};

class PipelineBase : public IExecutablePipeline, public std::enable_shared_from_this<PipelineBase> {
public:
    PipelineStatus Status() const override { return status; }
    bool IsCompleted() const override {
        return status == PipelineStatus::Succeeded || status == PipelineStatus::Failed || status == PipelineStatus::Canceled;
    }
    bool IsCancellationRequested() const override { return cancellationRequested; }
    bool HasFailedTasks() const override { return hasFailedTasks; }
    // Only stores the failure. The pipeline counts as failed when a task's result is Failed, not
    // because something was registered here.
    void RegisterException(std::exception_ptr failure) override { exceptions.push_back(std::move(failure)); }
    void Cancel() override { cancellationRequested = true; }
    // A new aggregate of the registered failures.
    Modules::General::AggregateException Exceptions() const { return Modules::General::AggregateException(exceptions); }
    // Succeeds once: from None to WaitingToRun. A pipeline that is waiting, running or completed
    // returns false, which is how the executor refuses it.
    bool TrySetWaitingToRun() {
        if (status != PipelineStatus::None) return false;
        status = PipelineStatus::WaitingToRun;
        return true;
    }

protected:
    PipelineStatus status = PipelineStatus::None;
    bool cancellationRequested = false;
    bool hasFailedTasks = false;
    std::vector<std::exception_ptr> exceptions;
};

namespace PipelineUtilities {
template <class TContext>
Task<PipelineTaskStatus> ExecuteTaskAsync(IPipeline& pipeline, std::shared_ptr<IPipelineTask<TContext>> task,
                                          TContext& context) {
    // After a failure a task needs the OnFailure bit, after a cancel request the OnCancel bit, and
    // when both happened it needs both. Always (7) passes in each case; OnFailure (2) passes after
    // a failure but not after a cancel. A skipped task yields None, which leaves the pipeline's
    // flags alone.
    if ((pipeline.HasFailedTasks() && !Has(task->RunCase(), PipelineTaskRunCase::OnFailure)) ||
        (pipeline.IsCancellationRequested() && !Has(task->RunCase(), PipelineTaskRunCase::OnCancel)))
        co_return PipelineTaskStatus::None;
    std::exception_ptr failure;
    try {
        // An exception from the task is turned into a Failed result, so it does not break the
        // caller's loop and later cleanup tasks still get their turn.
        co_return co_await task->ExecuteAsync(pipeline, context);
    } catch (...) {
        failure = std::current_exception();
    }
    loom::Log::Error("Pipeline task failed: " + Modules::General::ExceptionMessage(failure));
    pipeline.RegisterException(failure);
    co_return PipelineTaskStatus::Failed;
}
}  // namespace PipelineUtilities

template <class T>
class Pipeline final : public PipelineBase, public IPipelineOf<T> {
public:
    using TaskPtr = std::shared_ptr<IPipelineTask<T>>;
    using Queue = std::deque<TaskPtr>;

    // Takes the queue over (shared, not copied).
    Pipeline(std::shared_ptr<T> context, std::shared_ptr<Queue> tasks)
        : context_(std::move(context)), tasksQueue(std::move(tasks)) {}
    // Copies the task pointers into a queue of its own, so running the pipeline does not empty the
    // caller's vector.
    Pipeline(std::shared_ptr<T> context, const std::vector<TaskPtr>& tasks)
        : context_(std::move(context)), tasksQueue(std::make_shared<Queue>(tasks.begin(), tasks.end())) {}

    // The context pointer must not be null; it is dereferenced here and for each task without a
    // check.
    T& Context() override { return *context_; }

    Task<PipelineStatus> ExecuteAsync() override {
        // None is accepted too, so a pipeline can run directly without an executor. Any later
        // state means it was started before.
        if (status != PipelineStatus::None && status != PipelineStatus::WaitingToRun)
            throw Modules::General::InvalidOperationException("The pipeline is already awaiting execution.");
        // Keeps the pipeline alive across the awaits, even if the caller drops its pointer. It
        // requires that a shared_ptr owns the pipeline; otherwise shared_from_this throws.
        auto self = shared_from_this();
        status = PipelineStatus::Running;
        // Every task queued at this point is prepared before the first one executes. Prepare must
        // not change the queue, as that would invalidate this loop's iterators.
        for (const auto& task : *tasksQueue) task->Prepare(*this);
        // The queue is checked again after each task, so tasks pushed onto the shared queue
        // meanwhile also run, though without a call to Prepare.
        while (!tasksQueue->empty()) {
            TaskPtr task = tasksQueue->front();
            tasksQueue->pop_front();
            const PipelineTaskStatus result = co_await PipelineUtilities::ExecuteTaskAsync<T>(*this, task, *context_);
            if (result == PipelineTaskStatus::Failed) hasFailedTasks = true;
        }
        // Cancellation outranks failure. A request that arrives during the last task still gives
        // Canceled, although every task may have run.
        status = cancellationRequested ? PipelineStatus::Canceled
                 : hasFailedTasks      ? PipelineStatus::Failed
                                       : PipelineStatus::Succeeded;
        co_return status;
    }

private:
    std::shared_ptr<T> context_;
    std::shared_ptr<Queue> tasksQueue;
};

// Runs submitted pipelines one at a time in submission order.
class PipelineExecutor {
public:
    static PipelineExecutor& Instance();
    bool IsRunning() const { return isRunning; }
    // InvalidOperationException when the pipeline was already submitted somewhere.
    void Add(std::shared_ptr<PipelineBase> pipeline);

private:
    // Takes the front pipeline and runs it, or marks the executor idle when none is left. Its
    // continuation captures this, so the executor must outlive the pipelines it runs.
    void Next();
    std::deque<std::shared_ptr<PipelineBase>> pipelines;
    bool isRunning = false;
    // Whether the current chain was started on the main thread, and so must continue there.
    bool onMain = false;
};

template <class T>
class PipelineBuilder {
public:
    explicit PipelineBuilder(std::shared_ptr<T> context = std::make_shared<T>()) : context_(std::move(context)) {}
    PipelineBuilder& AddTask(std::shared_ptr<IPipelineTask<T>> task) {
        tasks->push_back(std::move(task));
        return *this;
    }
    // The executor is not owned and must still exist at submission and while the pipeline runs;
    // null selects the shared instance.
    PipelineBuilder& SetExecutor(PipelineExecutor* executor) {
        executor_ = executor;
        return *this;
    }
    // The pipeline gets the builder's own queue, not a copy. Two pipelines built from one builder
    // therefore draw on the same tasks, and a task added after Build still reaches the pipeline.
    std::shared_ptr<Pipeline<T>> Build() { return std::make_shared<Pipeline<T>>(context_, tasks); }
    // If the executor is idle, Add starts the pipeline within this call, so it may already be
    // running or completed on return.
    std::shared_ptr<Pipeline<T>> BuildAndSubmit() {
        auto pipeline = Build();
        (executor_ ? *executor_ : PipelineExecutor::Instance()).Add(pipeline);
        return pipeline;
    }

private:
    std::shared_ptr<T> context_;
    std::shared_ptr<typename Pipeline<T>::Queue> tasks = std::make_shared<typename Pipeline<T>::Queue>();
    PipelineExecutor* executor_ = nullptr;
};

namespace PipelineBuilders {
inline PipelineBuilder<NullPipelineContext> Create() { return PipelineBuilder<NullPipelineContext>(); }
template <class T>
PipelineBuilder<T> Create(std::shared_ptr<T> context = std::make_shared<T>()) {
    return PipelineBuilder<T>(std::move(context));
}
}  // namespace PipelineBuilders

// Steps that each change one configuration object, applied in order; asynchronous steps are waited
// for. A failing step ends Process with its failure; the steps after it stay queued.
template <class T>
class ConfigurationQueue {
public:
    using Step = std::function<Task<>(T&)>;
    void Add(Step step) { queue.push_back(std::move(step)); }
    void Add(std::function<void(T&)> action) {
        // Wraps the plain action as a step that is complete on return, so Process can await both
        // kinds alike.
        queue.push_back([action = std::move(action)](T& config) {
            action(config);
            return Task<>::CompletedTask();
        });
    }
    // `config` must outlive the returned task.
    Task<> Process(T& config) {
        while (!queue.empty()) {
            // The step is moved out and removed before it runs. The local copy keeps its captures
            // alive while it is awaited, and a step that fails is not repeated by a later Process,
            // which goes on with the next one.
            Step step = std::move(queue.front());
            queue.pop_front();
            co_await step(config);
        }
    }
    std::size_t Count() const { return queue.size(); }

private:
    std::deque<Step> queue;
};

}  // namespace Modules::Kiln::Pipelines
