#pragma once

#include <atomic>
#include <thread>

namespace Modules::General {

// A lock for very short critical sections that never call out (no user code, no other locks):
// one atomic exchange to take, one store to release; waiters spin briefly, then yield.
// Not recursive. Meets the Lockable requirements (std::lock_guard, std::unique_lock).
class SpinLock {
public:
    void lock() noexcept {
        for (int spins = 0; locked_.exchange(true, std::memory_order_acquire); ++spins) {
            while (locked_.load(std::memory_order_relaxed)) {
                if (++spins > 64) std::this_thread::yield();
            }
        }
    }
    bool try_lock() noexcept { return !locked_.exchange(true, std::memory_order_acquire); }
    void unlock() noexcept { locked_.store(false, std::memory_order_release); }

private:
    std::atomic<bool> locked_{false};
};

}  // namespace Modules::General
