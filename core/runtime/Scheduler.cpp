/*
 * Runs delayed and repeating calls from a list whose membership changes only at the start of a
 * frame update. Scheduling and unscheduling queue tasks in addList_ and removeList_ under
 * lockobj_; Update merges both into schedulers_, then walks it with the lock released. A separate
 * mutex guards the shared instance, which is taken from the container or created on demand. Frames
 * arrive through a component that refers to the scheduler weakly, so it can be attached only once
 * a shared pointer owns the scheduler.
 */
#include "core/runtime/Scheduler.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "core/helpers/CustomDebug.h"
#include "core/startup/Services.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Time.h"

namespace Modules::General {

// Advances its scheduler once per frame; holds it weakly, so a scheduler that is gone costs nothing.
class SchedulerUpdater final : public loom::Component {
public:
    explicit SchedulerUpdater(std::weak_ptr<Scheduler> scheduler) : scheduler_(std::move(scheduler)) {}

protected:
    void Update() override {
        // The locked pointer keeps the scheduler alive for the whole update, even if a scheduled
        // call drops the last other reference.
        if (auto scheduler = scheduler_.lock()) scheduler->Update();
    }

private:
    std::weak_ptr<Scheduler> scheduler_;
};

namespace {

// Not recursive, so nothing that may come back to Instance or SetInstance should run while it is
// held.
std::mutex instanceMutex;
std::shared_ptr<Abstraction::IScheduler> instance;

// Tries one to nine significant digits and stops at the first text that reads back as the same
// float: 0.25 fails as "0.2" and succeeds as "0.25". Nine digits are enough for any finite float;
// NaN never equals itself and falls through to to_string.
std::string ShortestText(float value) {
    char buffer[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) return buffer;
    }
    return std::to_string(value);
}

// Identifies a call in the log by the receiver address of its first entry only.
std::string CallText(const Abstraction::IScheduler::Call& call) {
    const auto& list = call.InvocationList();
    if (!list || list->empty()) return "(none)";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%p", list->front().key.receiver);
    return std::string("Action on ") + buffer;
}

}  // namespace

Scheduler::Scheduler() : Scheduler(true) {}

// The driver holds the scheduler weakly, so it is made once the scheduler is shared: by Instance or by
// the start-up queue's start of the service.
Scheduler::Scheduler(bool attachToEngine) : attachOnShare_(attachToEngine) {}

Scheduler::~Scheduler() = default;

std::shared_ptr<Abstraction::IScheduler> Scheduler::Instance() {
    {
        std::lock_guard lock(instanceMutex);
        if (instance) {
            // An instance first kept from another thread has no driver yet; the next call on the
            // main thread attaches it here. Other IScheduler implementations fail the cast and are
            // returned as they are.
            if (auto own = std::dynamic_pointer_cast<Scheduler>(instance);
                own && own->attachOnShare_ && loom::MainThreadQueue::IsMainThread())
                own->EnsureAttached();
            return instance;
        }
    }
    // Asked without instanceMutex, because resolving the service may run code that itself calls
    // Instance.
    std::shared_ptr<Abstraction::IScheduler> found = Services::GetService<Abstraction::IScheduler>();
    if (!found) {
        auto made = std::make_shared<Scheduler>();
        if (loom::MainThreadQueue::IsMainThread()) made->EnsureAttached();
        found = made;
    } else if (auto own = std::dynamic_pointer_cast<Scheduler>(found);
               own && own->attachOnShare_ && loom::MainThreadQueue::IsMainThread()) {
        own->EnsureAttached();
    }
    std::lock_guard lock(instanceMutex);
    // Another thread may have stored a scheduler meanwhile; the first one stored wins and both
    // callers get it.
    if (!instance) instance = std::move(found);
    return instance;
}

std::shared_ptr<Abstraction::IScheduler> Scheduler::InstanceIfExist() {
    std::lock_guard lock(instanceMutex);
    return instance;
}

void Scheduler::SetInstance(std::shared_ptr<IScheduler> scheduler) {
    std::lock_guard lock(instanceMutex);
    instance = std::move(scheduler);
}

void Scheduler::InitializeService(Ioc::IServiceContainer&, CompleteCallback onCompleteCallback, ErrorCallback) {
    if (attachOnShare_) EnsureAttached();
    if (onCompleteCallback) onCompleteCallback();
}

void Scheduler::EnsureAttached() {
    if (updater_) return;
    std::weak_ptr<Scheduler> self = weak_from_this();
    // Expired while no shared pointer owns the scheduler, as in its constructor or for one on the
    // stack; no driver is made then.
    if (self.expired()) return;
    loom::SceneObject* object = loom::SceneObject::Create("Scheduler");
    loom::DontDestroyOnLoad(object);
    updater_ = object->AddComponent<SchedulerUpdater>(std::move(self));
}

template <class F>
void Scheduler::ForEachMatching(const void* target, const Call* selector, F&& action) {
    // Searches waiting tasks too, so one made since the last update can already be paused,
    // rescheduled or removed. The caller must hold lockobj_, and the action must not change either
    // list.
    for (TaskList* list : {&schedulers_, &addList_}) {
        for (const auto& task : *list) {
            if (task->Target != target) continue;
            if (selector && !(task->Method == *selector)) continue;
            action(task);
        }
    }
}

void Scheduler::ScheduleMethod(const void* target, const Call& selector, float pInterval,
                               bool isNeedUnscaledDeltaTime) {
    std::lock_guard lock(lockobj_);
    bool matched = false;
    // Matching goes by target and call alone, so a task made by CallMethodWithDelay is rescheduled
    // as well. No second task is added when at least one matches.
    ForEachMatching(target, &selector, [&](const std::shared_ptr<SchedulerTask>& task) {
        matched = true;
        const float oldInterval = task->Interval;
        task->Interval = pInterval;
        // The new interval counts from now; time gathered under the old one is dropped.
        task->Elapsed = 0;
        CustomDebug::Log("Scheduler: update interval for method " + CallText(selector) + " from: " +
                         ShortestText(oldInterval) + " to: " + ShortestText(pInterval));
    });
    if (matched) return;
    auto task = std::make_shared<SchedulerTask>(target, selector, pInterval, isNeedUnscaledDeltaTime, false);
    task->self_ = task;
    addList_.push_back(std::move(task));
}

void Scheduler::ScheduleMethod(const void* target, const Call& selector) {
    ScheduleMethod(target, selector, 0, false);
}

std::shared_ptr<SchedulerTask> Scheduler::CallMethodWithDelay(const void* target, const Call& selector, float delay,
                                                              bool isNeedUnscaledDeltaTime) {
    // Unlike ScheduleMethod this looks for no match: two equal requests make two tasks, and the
    // returned pointer lets UnscheduleTask remove just one of them.
    auto task = std::make_shared<SchedulerTask>(target, selector, delay, isNeedUnscaledDeltaTime, true);
    task->self_ = task;
    std::lock_guard lock(lockobj_);
    addList_.push_back(task);
    return task;
}

std::shared_ptr<SchedulerTask> Scheduler::CallMethodFromMainThread(const void* target, const Call& selector) {
    return CallMethodWithDelay(target, selector, 0, false);
}

void Scheduler::UnscheduleAllMethodForTarget(const void* target) {
    std::lock_guard lock(lockobj_);
    // Only marks the tasks; they leave the list at the next merge, which keeps a walk in progress
    // valid.
    ForEachMatching(target, nullptr, [&](const std::shared_ptr<SchedulerTask>& task) { removeList_.push_back(task); });
}

void Scheduler::UnscheduleMethod(const void* target, const Call& selector) {
    std::lock_guard lock(lockobj_);
    ForEachMatching(target, &selector, [&](const std::shared_ptr<SchedulerTask>& task) { removeList_.push_back(task); });
}

void Scheduler::UnscheduleTask(const std::shared_ptr<SchedulerTask>& unTask) {
    if (!unTask) return;
    std::lock_guard lock(lockobj_);
    removeList_.push_back(unTask);
}

void Scheduler::PauseMethod(const void* target, const Call& selector) {
    std::lock_guard lock(lockobj_);
    ForEachMatching(target, &selector, [](const std::shared_ptr<SchedulerTask>& task) { task->Paused = true; });
}

void Scheduler::UnpauseMethod(const void* target, const Call& selector) {
    std::lock_guard lock(lockobj_);
    ForEachMatching(target, &selector, [](const std::shared_ptr<SchedulerTask>& task) { task->Paused = false; });
}

void Scheduler::PauseAllMethodForTarget(const void* target) {
    std::lock_guard lock(lockobj_);
    ForEachMatching(target, nullptr, [](const std::shared_ptr<SchedulerTask>& task) { task->Paused = true; });
}

void Scheduler::UnpauseAllMethodForTarget(const void* target) {
    std::lock_guard lock(lockobj_);
    ForEachMatching(target, nullptr, [](const std::shared_ptr<SchedulerTask>& task) { task->Paused = false; });
}

void Scheduler::MergePending() {
    std::lock_guard lock(lockobj_);
    // Additions go before removals, so a task made and unscheduled between two updates is already
    // live when its removal is handled and is erased before it can run.
    if (!addList_.empty()) {
        // Each task remembers its own list position, which lets a removal erase it directly
        // instead of searching.
        for (auto it = addList_.begin(); it != addList_.end(); ++it) {
            (*it)->liveIn_ = this;
            (*it)->node_ = it;  // list iterators stay valid across the splice
        }
        schedulers_.splice(schedulers_.end(), addList_);
    }
    if (!removeList_.empty()) {
        for (const auto& task : removeList_) {
            // Unscheduling by method and then by target lists a task twice: the first pass clears
            // liveIn_, and the second skips it without touching the erased node.
            if (task->liveIn_ != this) continue;  // not live here, or listed twice
            task->liveIn_ = nullptr;
            schedulers_.erase(task->node_);
        }
        removeList_.clear();
    }
}

void Scheduler::Update() { Update(loom::Time::DeltaTime(), loom::Time::UnscaledDeltaTime()); }

void Scheduler::Update(float deltaTime, float unscaledDeltaTime) {
    // Merging comes before the walk, so tasks queued by a call in this frame first run in the next
    // update.
    MergePending();
    // Only this update changes schedulers_, so the walk needs no lock; tasks made or removed meanwhile
    // wait in addList_ and removeList_.
    for (const auto& task : schedulers_) {
        // Caught per task, so one failing call does not end the walk.
        try {
            // With frame times 0.01 and 0.02, a task on unscaled time receives 0.02 and the others
            // 0.01.
            task->CustomUpdate(task->IsNeedUnscaledDeltaTime ? unscaledDeltaTime : deltaTime, *this);
        } catch (const std::exception& error) {
            CustomDebug::Write(LogLevel::Error, std::string("Scheduler: a scheduled call failed: ") + error.what());
        } catch (...) {
            CustomDebug::Write(LogLevel::Error, "Scheduler: a scheduled call failed");
        }
    }
}

}  // namespace Modules::General
