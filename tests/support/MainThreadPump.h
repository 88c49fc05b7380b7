#pragma once

#include "core/system/Task.h"
#include "engine/runtime/MainThreadQueue.h"

#include <chrono>
#include <functional>
#include <thread>

namespace loom::testing {

// Drains the engine's main-thread queue, as frames would, until `done` holds or `limit` passes.
// Returns whether it held.
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        if (MainThreadQueue::Shared().Drain() == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

template <class T>
bool PumpUntilDone(const Modules::General::Task<T>& task, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    return PumpUntil([&] { return task.IsCompleted(); }, limit);
}

}  // namespace loom::testing
