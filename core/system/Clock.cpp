/*
 * Runs scheduled calls when their time is reached, either in real time or in time moved by hand.
 * Both clocks keep waiting calls in a multimap ordered by due time, under a mutex that is released
 * before a call runs, so a call may schedule more. Calls with equal due times run in the order
 * they were scheduled.
 */
#include "core/system/Clock.h"

#include <atomic>
#include <vector>

namespace Modules::General {

namespace {
std::atomic<IClock*> g_defaultClock{nullptr};
}

IClock& IClock::Default() {
    IClock* clock = g_defaultClock.load(std::memory_order_acquire);
    return clock ? *clock : SystemClock::Shared();
}

void IClock::SetDefault(IClock* clock) { g_defaultClock.store(clock, std::memory_order_release); }

SystemClock& SystemClock::Shared() {
    static SystemClock* clock = new SystemClock();  // never destroyed: its thread runs until exit
    return *clock;
}

IClock::TimePoint SystemClock::Now() const {
    return std::chrono::time_point_cast<Duration>(std::chrono::steady_clock::now());
}

void SystemClock::Schedule(TimePoint due, std::function<void()> call) {
    {
        std::lock_guard lock(mutex_);
        due_.emplace(due, std::move(call));
        if (!started_) {
            started_ = true;
            std::thread([this] { Run(); }).detach();
        }
    }
    wake_.notify_one();
}

void SystemClock::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (due_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto first = due_.begin()->first;
        if (Now() < first) {
            // Scheduling an earlier call ends this wait too; the loop then looks at the first
            // entry again.
            wake_.wait_until(lock, first);
            continue;
        }
        auto call = std::move(due_.begin()->second);
        due_.erase(due_.begin());
        lock.unlock();
        call();
        // Destroys what the call captured while the lock is still free, since those destructors
        // may use the clock too.
        call = nullptr;
        lock.lock();
    }
}

ManualClock::~ManualClock() {
    std::multimap<TimePoint, std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(due_);
    }
}

IClock::TimePoint ManualClock::Now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void ManualClock::Schedule(TimePoint due, std::function<void()> call) {
    std::lock_guard lock(mutex_);
    due_.emplace(due, std::move(call));
}

void ManualClock::Advance(Duration by) {
    TimePoint target;
    {
        std::lock_guard lock(mutex_);
        target = now_ + by;
    }
    for (;;) {
        std::function<void()> call;
        {
            std::lock_guard lock(mutex_);
            if (due_.empty() || due_.begin()->first > target) {
                now_ = target;
                return;
            }
            // Now gives the due time during the call: from 0, Advance by 10 with calls due at 3
            // and 7 runs them at 3 and 7, then stops at 10. If the call at 3 schedules one for 9,
            // that runs in the same Advance.
            now_ = due_.begin()->first;
            call = std::move(due_.begin()->second);
            due_.erase(due_.begin());
        }
        call();
    }
}

std::size_t ManualClock::Pending() const {
    std::lock_guard lock(mutex_);
    return due_.size();
}

}  // namespace Modules::General
