#pragma once

#include <memory>

#include "core/system/Delegate.h"
#include "core/system/TypeBuilder.h"

namespace Modules::General {
class SchedulerTask;
}

namespace Modules::General::Abstraction {

// Delayed and repeating calls driven by the frame update. A `target` owns its tasks and is compared by
// identity; two calls are equal when they invoke the same method on the same receiver.
class IScheduler {
public:
    using Call = Action;

    virtual ~IScheduler() = default;

    virtual void ScheduleMethod(const void* target, const Call& selector, float pInterval,
                                bool isNeedUnscaledDeltaTime) = 0;
    virtual void ScheduleMethod(const void* target, const Call& selector) = 0;
    virtual std::shared_ptr<SchedulerTask> CallMethodWithDelay(const void* target, const Call& selector, float delay,
                                                               bool isNeedUnscaledDeltaTime) = 0;
    // Runs the call once on the main thread in the next frame.
    virtual std::shared_ptr<SchedulerTask> CallMethodFromMainThread(const void* target, const Call& selector) = 0;
    virtual void UnscheduleAllMethodForTarget(const void* target) = 0;
    virtual void UnscheduleMethod(const void* target, const Call& selector) = 0;
    virtual void UnscheduleTask(const std::shared_ptr<SchedulerTask>& unTask) = 0;
    virtual void PauseMethod(const void* target, const Call& selector) = 0;
    virtual void UnpauseMethod(const void* target, const Call& selector) = 0;
    virtual void PauseAllMethodForTarget(const void* target) = 0;
    virtual void UnpauseAllMethodForTarget(const void* target) = 0;
};

MODULES_INTERFACE(IScheduler, "Modules.General.Abstraction.IScheduler")

}  // namespace Modules::General::Abstraction
