/*
 * Starts a set of back-ends one after another, on the calling thread or on a worker, and reports
 * one overall status when the last has answered. Initialize enters the back-ends in
 * initializingServices_ and puts them in a Batch, which StartNext works through. Their answers
 * arrive at OnServiceInitialized, which updates the available list and removes the back-end from
 * the starting list. When that list becomes empty, ReportOverall is queued on the scheduler.
 * Callbacks reach the initializer through Life, while serviceInitializationLock_ guards the lists.
 */
#include "core/startup/ServicesInitializer.h"

#include <algorithm>
#include <exception>
#include <string>

#include "core/helpers/CustomDebug.h"
#include "core/runtime/Scheduler.h"
#include "core/startup/Services.h"
#include "core/system/Task.h"

namespace Modules::General {

// Outlived by callbacks that may arrive after the initializer has gone: they find `owner` empty. The
// back-ends' reports come through it too, so a report raised on another thread while the initializer
// is torn down either ends before the destructor goes on or finds nobody. Recursive: a worker start
// holds it while the back-end may report on the same thread.
struct ServicesInitializer::Life {
    std::recursive_mutex mutex;
    ServicesInitializer* owner;

    void OnServiceInitialized(IInitializable* service, InitializationStatus status) {
        std::lock_guard lock(mutex);
        if (owner) owner->OnServiceInitialized(service, status);
    }
};

// The progress of one Initialize call, shared by the callbacks that carry it on. `next` is the
// index of the back-end to start next, and `consent` is fixed for the whole batch.
struct ServicesInitializer::Batch {
    std::vector<BackEnd> services;
    std::size_t next = 0;
    bool consent = false;
    std::shared_ptr<Abstraction::IScheduler> scheduler;
};

namespace {
std::atomic<int> nextTaskId{1};

// An exception_ptr can only be read by rethrowing it. A null pointer and anything not derived from
// std::exception both give "unknown error".
std::string ErrorText(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown error";
}

std::string ClassName(const IInitializable& service) {
    if (const Type* type = Type::FindByCppType(typeid(service))) return type->FullName();
    return detail::CppTypeName(typeid(service));
}

template <class T>
bool Contains(const std::vector<T>& list, const void* item) {
    return std::any_of(list.begin(), list.end(), [&](const T& x) { return x.get() == item; });
}
}  // namespace

ServicesInitializer::ServicesInitializer() : life_(std::make_shared<Life>()) { life_->owner = this; }

ServicesInitializer::~ServicesInitializer() {
    {
        std::lock_guard lock(life_->mutex);
        life_->owner = nullptr;
    }
    // The handler is built from the same life_ and method that Subscribe used, so that it names
    // the one added there.
    for (const auto& service : subscribed_)
        service->OnServiceInitialized().Remove(IInitializable::ServiceInitializedEvent::Handler(life_, &Life::OnServiceInitialized));
}

std::vector<ServicesInitializer::BackEnd> ServicesInitializer::AvailableServices() const {
    // The list is copied under the lock, so a caller can walk the result while reports change the
    // original.
    std::lock_guard lock(serviceInitializationLock_);
    return availableServices_;
}

bool ServicesInitializer::IsAnyServiceInitializationFailed() const {
    std::lock_guard lock(serviceInitializationLock_);
    return isAnyServiceInitializationFailed_;
}

void ServicesInitializer::Initialize(const std::vector<BackEnd>& services) {
    // With nothing to start, no report would ever come to end the run, so None is reported at
    // once, inside this call.
    if (services.empty()) {
        BeforeInitializationCallback(InitializationStatus::None);
        onInitialized_(InitializationStatus::None);
        return;
    }
    auto batch = std::make_shared<Batch>();
    {
        std::lock_guard lock(serviceInitializationLock_);
        for (const auto& service : services) {
            // Null entries and back-ends already starting are passed over: {A, A, null, B} becomes
            // a batch of A and B.
            if (!service || Contains(initializingServices_, service.get())) continue;
            // The whole list is entered before the first start. If B were added only after A had
            // started, a report from A during its start would empty the list and end the run
            // early.
            initializingServices_.push_back(service);
            batch->services.push_back(service);
        }
    }
    // Consent is granted up front only when no privacy manager is registered; otherwise
    // SetUserConsent is not called here.
    batch->consent = Services::PrivacyManager() == nullptr;
    batch->scheduler = scheduler_ ? scheduler_ : Scheduler::Instance();
    {
        std::lock_guard lock(serviceInitializationLock_);
        // This must be set before StartNext, because a back-end may report during its start and
        // the last report uses this scheduler.
        reportScheduler_ = batch->scheduler;
    }
    StartNext(batch);
}

void ServicesInitializer::Subscribe(const BackEnd& service) {
    {
        std::lock_guard lock(serviceInitializationLock_);
        // A back-end started again keeps its one handler; a second one would deliver each of its
        // reports twice.
        if (Contains(subscribed_, service.get())) return;
        subscribed_.push_back(service);
    }
    service->OnServiceInitialized().Add(IInitializable::ServiceInitializedEvent::Handler(life_, &Life::OnServiceInitialized));
}

void ServicesInitializer::StartDirect(const BackEnd& service, bool consent) {
    if (consent) service->SetUserConsent(true);
    // The handler goes in before Initialize, since a back-end may report from inside that call and
    // the report would be lost.
    Subscribe(service);
    service->Initialize();
}

// Back-ends started directly are handled in the loop; one started on a worker ends the call, and
// its continuation calls StartNext again. For direct A, worker B, direct C, the first call starts
// A and B and leaves `next` at 2, and the second call starts C.
void ServicesInitializer::StartNext(const std::shared_ptr<Batch>& batch) {
    while (batch->next < batch->services.size()) {
        BackEnd service = batch->services[batch->next++];
        if (!service->IsAsyncInitializationEnabled()) {
            try {
                StartDirect(service, batch->consent);
            } catch (const std::exception& error) {
                CustomDebug::Write(LogLevel::Error, "Service " + ClassName(*service) + " failed to start: " + error.what());
                // A back-end that throws may never report. Failing it here takes it off the
                // starting list, so the run can still end.
                OnServiceInitialized(service.get(), InitializationStatus::Failed);
            }
            continue;
        }
        // This part of the start runs on the current thread, before the worker task is created.
        service->PreInitialize();
        const int taskId = nextTaskId.fetch_add(1);
        std::weak_ptr<Life> life = life_;
        Task<> task = RunAsync([life, service, consent = batch->consent] {
            auto keep = life.lock();
            if (!keep) return;
            // Held through the whole start, so the destructor waits for it to finish before it
            // clears the owner.
            std::lock_guard lock(keep->mutex);
            if (keep->owner) keep->owner->StartDirect(service, consent);
        });
        task.ContinueWith([life, batch, service, taskId](const Task<>& ended) {
            auto keep = life.lock();
            if (!keep) return;
            std::lock_guard lock(keep->mutex);
            if (!keep->owner) return;
            ServicesInitializer& self = *keep->owner;
            // An exception thrown on the worker shows up as a faulted task, and is turned into a
            // Failed report as for a direct start.
            if (ended.IsFaulted()) {
                const std::string message = ErrorText(ended.Exception());
                CustomDebug::Write(LogLevel::Error, "Task " + std::to_string(taskId) + " Exception Message" + " " +
                                                        message + "with StackTrace ");
                self.OnServiceInitialized(service.get(), InitializationStatus::Failed);
            }
            // The batch goes on on the main thread.
            batch->scheduler->CallMethodFromMainThread(&self, Action([life, batch] {
                auto again = life.lock();
                // The initializer may have gone between queuing this call and running it.
                if (!again || !again->owner) return;
                again->owner->StartNext(batch);
            }));
        });
        // The rest of the batch waits for the worker task to end, not for the back-end's report,
        // which may come later.
        return;
    }
}

void ServicesInitializer::OnServiceInitialized(IInitializable* service, InitializationStatus status) {
    std::lock_guard lock(serviceInitializationLock_);
    auto inAvailable = std::find_if(availableServices_.begin(), availableServices_.end(),
                                    [&](const BackEnd& x) { return x.get() == service; });
    auto inStarting = std::find_if(initializingServices_.begin(), initializingServices_.end(),
                                   [&](const BackEnd& x) { return x.get() == service; });
    // The raw pointer is matched to a shared one, which keeps the back-end alive after it is
    // erased from a list. A pointer found in neither list leaves this empty, so it is not added to
    // the available ones.
    BackEnd held = inStarting != initializingServices_.end() ? *inStarting
                   : inAvailable != availableServices_.end() ? *inAvailable
                                                             : BackEnd();
    if (status == InitializationStatus::Failed) {
        // One failure marks the overall result, even when the other back-ends succeed.
        isAnyServiceInitializationFailed_ = true;
        CustomDebug::LogError("Service " + (held ? ClassName(*held) : std::string("(unknown)")) +
                              " initialized " + "with status " + ToString(status));
    }
    // Skipped takes a back-end off the available list like Failed, but does not mark the run as
    // failed. Any other status, Warning included, counts as available.
    if (status == InitializationStatus::Failed || status == InitializationStatus::Skipped) {
        if (inAvailable != availableServices_.end()) {
            availableServices_.erase(inAvailable);
            // The lock is still held here, so a slow handler holds up other threads that read the
            // list.
            AvailableServices_OnCollectionChanged(*this, {CollectionChangeAction::Remove, service});
        }
    } else if (held) {
        availableServices_.push_back(held);
        AvailableServices_OnCollectionChanged(*this, {CollectionChangeAction::Add, service});
    }
    // A later report from a back-end that has already answered can change its availability, but
    // must not end the run a second time.
    if (inStarting == initializingServices_.end()) return;
    initializingServices_.erase(inStarting);
    if (!initializingServices_.empty()) return;
    // A with Success and B with Skipped give Success; A with Success and B with Failed give
    // Failed.
    const InitializationStatus overall =
        isAnyServiceInitializationFailed_ ? InitializationStatus::Failed : InitializationStatus::Success;
    auto scheduler = reportScheduler_;
    std::weak_ptr<Life> life = life_;
    // The report goes to the scheduler with no delay instead of being made here, where
    // serviceInitializationLock_ is still held. The status is captured now, so later reports do
    // not change it.
    scheduler->CallMethodWithDelay(this, Action([life, overall] {
        auto keep = life.lock();
        if (!keep || !keep->owner) return;
        keep->owner->ReportOverall(overall);
    }), 0, false);
}

void ServicesInitializer::ReportOverall(InitializationStatus status) {
    // The two hooks enclose the notification: the first runs before onInitialized_ is raised, the
    // second after it has returned.
    BeforeInitializationCallback(status);
    onInitialized_(status);
    AfterInitializationCallback(status);
}

}  // namespace Modules::General
