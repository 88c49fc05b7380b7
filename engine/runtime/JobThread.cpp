/*
 * Runs queued closures one at a time on a worker thread created by the first Enqueue, with a mutex
 * guarding the list and the stop flag. The destructor sets the flag, wakes the worker and joins
 * it.
 */
#include "engine/runtime/JobThread.h"

#include "engine/os/Os.h"

namespace loom {

JobThread::~JobThread() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        jobs_.clear();
    }
    ready_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void JobThread::Enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stop_) return;
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        jobs_.push_back(std::move(job));
    }
    ready_.notify_one();
}

void JobThread::Run() {
    if (priority_ == Priority::Lowered) Os::LowerThisThreadPriority();
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (stop_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs with the mutex released, so a job may itself call Enqueue.
        job();
    }
}

}  // namespace loom
