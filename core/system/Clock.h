#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace Modules::General {

// The time source of delays and time-outs: a monotonic reading and calls run when a time is reached.
class IClock {
public:
    using Duration = std::chrono::nanoseconds;
    using TimePoint = std::chrono::time_point<std::chrono::steady_clock, Duration>;

    virtual ~IClock() = default;
    virtual TimePoint Now() const = 0;
    // Runs `call` once `due` is reached, on a thread of the clock's choosing. A call that the clock
    // drops without running (the clock ends) is destroyed unrun.
    virtual void Schedule(TimePoint due, std::function<void()> call) = 0;

    // The clock delays use when none is given: the real-time clock unless one was set.
    static IClock& Default();
    // Replaces the default clock (null restores the real-time clock); for tests.
    static void SetDefault(IClock* clock);
};

// Real time; due calls run on one timer thread of the process.
class SystemClock final : public IClock {
public:
    static SystemClock& Shared();

    TimePoint Now() const override;
    void Schedule(TimePoint due, std::function<void()> call) override;

private:
    SystemClock() = default;
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::multimap<TimePoint, std::function<void()>> due_;
    bool started_ = false;
};

// A clock that moves only when told: Advance runs the calls that fall due, in time order, on the
// calling thread. Dropping it destroys the calls that never fell due.
class ManualClock final : public IClock {
public:
    ManualClock() = default;
    ~ManualClock() override;

    TimePoint Now() const override;
    void Schedule(TimePoint due, std::function<void()> call) override;

    void Advance(Duration by);
    void AdvanceMilliseconds(std::int64_t ms) { Advance(std::chrono::milliseconds(ms)); }
    std::size_t Pending() const;

private:
    mutable std::mutex mutex_;
    TimePoint now_{};
    std::multimap<TimePoint, std::function<void()>> due_;
};

}  // namespace Modules::General
