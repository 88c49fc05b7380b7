/*
 * Runs queued pipelines one after another: Add starts the chain when it is idle, and each finished
 * pipeline triggers Next for the following one until the queue is empty.
 */
#include "platform/kiln/pipeline/Pipeline.h"

namespace Modules::Kiln::Pipelines {

PipelineExecutor& PipelineExecutor::Instance() {
    static PipelineExecutor executor;
    return executor;
}

void PipelineExecutor::Add(std::shared_ptr<PipelineBase> pipeline) {
    // The status change claims the pipeline, so a second Add of the same one throws here.
    if (!pipeline || !pipeline->TrySetWaitingToRun())
        throw Modules::General::InvalidOperationException("The pipeline is already added to another pipeline executor");
    pipelines.push_back(std::move(pipeline));
    if (isRunning) return;
    loom::Log::Info("Executor: Started.");
    isRunning = true;
    // Noted anew at each start, because the executor may be started from another thread next time.
    onMain = loom::MainThreadQueue::IsMainThread();
    Next();
}

void PipelineExecutor::Next() {
    if (pipelines.empty()) {
        loom::Log::Info("Executor: Finished.");
        isRunning = false;
        return;
    }
    auto pipeline = std::move(pipelines.front());
    pipelines.pop_front();
    Task<PipelineStatus> run;
    try {
        run = pipeline->ExecuteAsync();
    } catch (...) {
        // An exception thrown directly by the call becomes a failed task, so the continuation
        // below is still attached and the queue moves on.
        run = Task<PipelineStatus>::FromException(std::current_exception());
    }
    run.ContinueWith([this](const Task<PipelineStatus>&) {
        // The next pipeline starts on the thread that started the executor.
        if (onMain && !loom::MainThreadQueue::IsMainThread()) loom::MainThreadQueue::Shared().Post([this] { Next(); });
        else Next();
    });
}

}  // namespace Modules::Kiln::Pipelines
