#include "analytics/sinks/WorkerTasks.h"

#include <condition_variable>
#include <exception>
#include <mutex>

#include "core/system/Task.h"
#include "engine/os/Log.h"

namespace Modules::Analytics {

namespace {
std::mutex mutex;
std::condition_variable idle;
int running = 0;

void Done() {
    std::lock_guard lock(mutex);
    if (--running == 0) idle.notify_all();
}
}  // namespace

void WorkerTasks::Run(std::function<void()> work) {
    {
        std::lock_guard lock(mutex);
        ++running;
    }
    General::RunOnWorker([work = std::move(work)] {
        try {
            work();
        } catch (const std::exception& error) {
            loom::Log::Error(std::string("[Analytics] a worker task failed: ") + error.what());
        } catch (...) {
            loom::Log::Error("[Analytics] a worker task failed");
        }
        Done();
    });
}

bool WorkerTasks::WaitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex);
    return idle.wait_for(lock, timeout, [] { return running == 0; });
}

}  // namespace Modules::Analytics
