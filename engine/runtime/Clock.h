#pragma once

#include <chrono>
#include <functional>

namespace loom {

// Seconds on a monotonic clock; the engine reads it once per frame.
class IClock {
public:
    virtual ~IClock() = default;
    virtual double Now() const = 0;
};

class SteadyClock final : public IClock {
public:
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

// A clock that moves only when told: headless runs and tests.
class ManualClock final : public IClock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0;
};

// The device's date and time, the one wall clock of the game: the system clock, unless the current
// engine was given another (Engine::SetWallClock: tests set the instant they run at, and it goes with
// their engine). Read on the main thread.
class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Source = std::function<TimePoint()>;

    static TimePoint Now();
};

}  // namespace loom
