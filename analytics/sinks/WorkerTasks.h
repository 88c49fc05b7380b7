#pragma once

#include <chrono>
#include <functional>

namespace Modules::Analytics {

// The analytics back-ends' worker tasks: one task per call, run in call order on one worker thread of
// analytics' own (so a call costs the sender only a queue push). An error inside a task is logged, never
// raised. WaitIdle lets tests (and a clean exit) wait for the
// tasks still running.
class WorkerTasks {
public:
    WorkerTasks() = delete;

    static void Run(std::function<void()> work);
    // True when no task was running within the time.
    static bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(10));
};

}  // namespace Modules::Analytics
