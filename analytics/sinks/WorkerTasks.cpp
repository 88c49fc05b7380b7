#include "analytics/sinks/WorkerTasks.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/os/Log.h"

namespace Modules::Analytics {

namespace {

// One worker thread of its own, started on first use and kept for the process: a call only queues its
// task, and wakes the worker only when it sleeps.
struct Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> queue;
    int pending = 0;  // queued or running
    bool sleeping = false;
    bool started = false;

    void Loop() {
        std::unique_lock lock(mutex);
        for (;;) {
            sleeping = true;
            wake.wait(lock, [this] { return !queue.empty(); });
            sleeping = false;
            std::function<void()> work = std::move(queue.front());
            queue.pop_front();
            lock.unlock();
            try {
                work();
            } catch (const std::exception& error) {
                loom::Log::Error(std::string("[Analytics] a worker task failed: ") + error.what());
            } catch (...) {
                loom::Log::Error("[Analytics] a worker task failed");
            }
            work = nullptr;
            lock.lock();
            if (--pending == 0) idle.notify_all();
        }
    }
};

Worker& TheWorker() {
    static Worker* worker = new Worker;  // never destroyed: its thread runs until the process ends
    return *worker;
}

}  // namespace

void WorkerTasks::Run(std::function<void()> work) {
    Worker& worker = TheWorker();
    bool wake = false;
    {
        std::lock_guard lock(worker.mutex);
        worker.queue.push_back(std::move(work));
        ++worker.pending;
        if (!worker.started) {
            worker.started = true;
            std::thread([&worker] { worker.Loop(); }).detach();
        }
        wake = worker.sleeping;
    }
    if (wake) worker.wake.notify_one();
}

bool WorkerTasks::WaitIdle(std::chrono::milliseconds timeout) {
    Worker& worker = TheWorker();
    std::unique_lock lock(worker.mutex);
    return worker.idle.wait_for(lock, timeout, [&] { return worker.pending == 0; });
}

}  // namespace Modules::Analytics
