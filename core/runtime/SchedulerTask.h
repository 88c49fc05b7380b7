#pragma once

#include <list>
#include <memory>

#include "core/contracts/platform/IScheduler.h"
#include "core/system/TypeBuilder.h"

namespace Modules::General {

// One delayed or repeating call of a scheduler. Made by the scheduler's operations; the scheduler's
// lists own it, callers only refer to it.
class SchedulerTask {
public:
    using Call = Abstraction::IScheduler::Call;

    // A repeating task.
    SchedulerTask(const void* target, Call method, float interval, bool isNeedUnscaledDeltaTime);
    SchedulerTask(const void* target, Call method, float interval, bool isNeedUnscaledDeltaTime, bool autoRemove);

    // Owner of the task (compared by identity); empty: the task is skipped.
    const void* Target = nullptr;
    // What runs when the interval has run out; empty: the task is skipped.
    Call Method;
    // Seconds between firings (for a one-shot task: the delay).
    float Interval = 0;
    // Seconds gathered since the last firing.
    float Elapsed = 0;
    // True for a one-shot task, removed when it fires.
    bool AutoRemove = false;
    // A paused task gathers no time and does not fire.
    bool Paused = false;
    // True: advanced by the unscaled frame time.
    bool IsNeedUnscaledDeltaTime = false;

    // One step: gathers deltaTime and, when the interval has run out, keeps the remainder, queues a
    // one-shot task for removal on `owner` (the scheduler that runs it) and runs the call.
    void CustomUpdate(float deltaTime, Abstraction::IScheduler& owner);
    // Interval - Elapsed, clamped to 0 .. Interval.
    float GetRemainingTime() const;

private:
    friend class Scheduler;
    // Set by the scheduler while the task is live in its list, so that removal needs no search.
    const void* liveIn_ = nullptr;
    std::list<std::shared_ptr<SchedulerTask>>::iterator node_{};
    std::weak_ptr<SchedulerTask> self_;
};

MODULES_TYPE(SchedulerTask, "Modules.General.SchedulerTask", .NoPublicConstructor())

}  // namespace Modules::General
