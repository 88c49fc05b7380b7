/*
 * Advances a scheduled call in time. A CustomUpdate step that is not skipped adds the frame's
 * delta to Elapsed and runs the call at most once, when Elapsed has reached Interval.
 */
#include "core/runtime/SchedulerTask.h"

#include <algorithm>

namespace Modules::General {

SchedulerTask::SchedulerTask(const void* target, Call method, float interval, bool isNeedUnscaledDeltaTime)
    : SchedulerTask(target, std::move(method), interval, isNeedUnscaledDeltaTime, false) {}

SchedulerTask::SchedulerTask(const void* target, Call method, float interval, bool isNeedUnscaledDeltaTime,
                             bool autoRemove)
    : Target(target),
      Method(std::move(method)),
      Interval(interval),
      AutoRemove(autoRemove),
      IsNeedUnscaledDeltaTime(isNeedUnscaledDeltaTime) {}

void SchedulerTask::CustomUpdate(float deltaTime, Abstraction::IScheduler& owner) {
    if (Target == nullptr || !Method || Paused) return;
    Elapsed += deltaTime;
    if (Interval > Elapsed) return;
    // Subtracting keeps the overshoot: with Interval 1.0 and Elapsed 1.25, 0.25 counts towards the
    // next firing.
    Elapsed -= Interval;
    if (AutoRemove) {
        if (auto self = self_.lock()) owner.UnscheduleTask(self);
    }
    // A copy: the call may reschedule or unschedule this very task.
    Call method = Method;
    method();
}

float SchedulerTask::GetRemainingTime() const {
    // std::clamp needs a low bound not above the high one, so a non-positive interval returns
    // early.
    if (Interval <= 0) return 0;
    return std::clamp(Interval - Elapsed, 0.0f, Interval);
}

}  // namespace Modules::General
