/*
 * Collects calls from any thread under a mutex; Drain swaps the whole list out and runs it in
 * posting order.
 */
#include "engine/runtime/MainThreadQueue.h"

#include <atomic>

namespace loom {

namespace {
// Holds the thread that ran static initialization until RecordMainThread replaces it.
std::atomic<std::thread::id> g_mainThread{std::this_thread::get_id()};
}

MainThreadQueue& MainThreadQueue::Shared() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::Post(Call call) {
    if (!call) return;
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

std::size_t MainThreadQueue::Drain() {
    std::vector<Call> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(calls_);
    }
    // Runs unlocked, so a call may Post again without deadlock; the new call lands in the next
    // batch.
    for (auto& call : batch) call();
    return batch.size();
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return calls_.size();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

void MainThreadQueue::RecordMainThread() { g_mainThread.store(std::this_thread::get_id()); }

bool MainThreadQueue::IsMainThread() { return g_mainThread.load() == std::this_thread::get_id(); }

}  // namespace loom
