#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace loom {

// Calls handed to the main thread from any thread. The engine drains the queue once per frame,
// before the components update; a call posted while the queue drains runs on the next frame.
class MainThreadQueue {
public:
    using Call = std::function<void()>;

    // The one queue the engine drains.
    static MainThreadQueue& Shared();

    void Post(Call call);

    // Runs every call posted before this drain started. Returns how many ran.
    std::size_t Drain();

    std::size_t Pending() const;
    void Clear();

    // The thread that drains the queue; recorded by the engine at start (tests may record their own).
    static void RecordMainThread();
    static bool IsMainThread();

private:
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
};

}  // namespace loom
