#pragma once

#include <list>
#include <memory>
#include <mutex>

#include "core/contracts/platform/IScheduler.h"
#include "core/runtime/SchedulerTask.h"
#include "core/startup/IInitializableService.h"
#include "core/startup/InitQueueServiceAttribute.h"
#include "core/system/TypeBuilder.h"
#include "engine/runtime/Handle.h"

namespace Modules::General {

class SchedulerUpdater;

// Delayed and repeating calls driven by the frame update, on scaled or unscaled time, and the road back
// to the main thread (CallMethodFromMainThread runs a call at the next update). The scheduler is a
// shared service object; a hidden component on a persistent scene object named "Scheduler" advances it
// every frame. Any thread may schedule, call from the main thread and unschedule; rescheduling, pause
// and unpause belong to the main thread. Calls never run under the lock, so a call may use every
// operation. A call that throws is logged and the tasks after it still run in that frame.
class Scheduler final : public Abstraction::IScheduler,
                        public IInitializableService,
                        public std::enable_shared_from_this<Scheduler> {
public:
    using TaskList = std::list<std::shared_ptr<SchedulerTask>>;

    // A scheduler driven by the current engine's frames (made on the main thread).
    Scheduler();
    // attachToEngine false: nothing drives it; the owner calls Update.
    explicit Scheduler(bool attachToEngine);
    ~Scheduler() override;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The scheduler that code reaches without the container: the one kept, else the container's
    // IScheduler (kept), else a new one driven by the current engine (kept). Main thread for the first use.
    static std::shared_ptr<IScheduler> Instance();
    // The kept scheduler, or empty; creates nothing and asks nobody.
    static std::shared_ptr<IScheduler> InstanceIfExist();
    // Replaces the kept scheduler (empty forgets it); for tests and for a start-up that makes its own.
    static void SetInstance(std::shared_ptr<IScheduler> scheduler);

    void ScheduleMethod(const void* target, const Call& selector, float pInterval,
                        bool isNeedUnscaledDeltaTime) override;
    void ScheduleMethod(const void* target, const Call& selector) override;
    std::shared_ptr<SchedulerTask> CallMethodWithDelay(const void* target, const Call& selector, float delay,
                                                       bool isNeedUnscaledDeltaTime) override;
    std::shared_ptr<SchedulerTask> CallMethodFromMainThread(const void* target, const Call& selector) override;
    void UnscheduleAllMethodForTarget(const void* target) override;
    void UnscheduleMethod(const void* target, const Call& selector) override;
    void UnscheduleTask(const std::shared_ptr<SchedulerTask>& unTask) override;
    void PauseMethod(const void* target, const Call& selector) override;
    void UnpauseMethod(const void* target, const Call& selector) override;
    void PauseAllMethodForTarget(const void* target) override;
    void UnpauseAllMethodForTarget(const void* target) override;

    // One frame with the engine's scaled and unscaled frame times.
    void Update();
    // One frame with the given frame times (seconds).
    void Update(float deltaTime, float unscaledDeltaTime);

    // As a queued service it has no start-up work: it makes its frame driver and completes at once.
    void InitializeService(Ioc::IServiceContainer& container, CompleteCallback onCompleteCallback,
                           ErrorCallback onErrorCallback) override;

    // Makes a driver in the current engine when there is none alive (main thread).
    void EnsureAttached();
    // Live tasks, not counting those made or removed since the last update.
    std::size_t LiveCount() const { return schedulers_.size(); }

private:
    template <class F>
    void ForEachMatching(const void* target, const Call* selector, F&& action);
    void MergePending();

    TaskList schedulers_;
    TaskList addList_;
    std::vector<std::shared_ptr<SchedulerTask>> removeList_;
    mutable std::mutex lockobj_;
    loom::Handle<SchedulerUpdater> updater_;
    bool attachOnShare_ = true;
};

MODULES_TYPE(Scheduler, "Modules.General.Scheduler",
             .Bases<Abstraction::IScheduler, IInitializableService>()
             .Attribute(InitQueueServiceAttribute::Of<Abstraction::IScheduler>(-250)))

}  // namespace Modules::General
