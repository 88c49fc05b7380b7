#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "core/contracts/platform/IScheduler.h"
#include "core/startup/IInitializable.h"
#include "core/startup/IInitializationResultNotifier.h"
#include "core/startup/InitializationStatus.h"
#include "core/system/Event.h"
#include "core/system/TypeBuilder.h"

namespace Modules::General {

// The kind of change of the usable back-ends.
enum class CollectionChangeAction { Add, Remove };

struct CollectionChange {
    CollectionChangeAction action;
    IInitializable* item;
};

// Base of the managers that front several back-ends: starts a batch of back-ends (directly, or on a
// worker task when a back-end asks for it), keeps the usable ones, and once every back-end of the batch
// has reported, announces one overall status (Success or Failed) on the main thread at the scheduler's
// next update. A back-end whose start throws counts as Failed and is logged. Each back-end is
// subscribed to once for the initializer's life, however often it is passed.
class ServicesInitializer {
public:
    using BackEnd = std::shared_ptr<IInitializable>;

    ServicesInitializer();
    virtual ~ServicesInitializer();
    ServicesInitializer(const ServicesInitializer&) = delete;
    ServicesInitializer& operator=(const ServicesInitializer&) = delete;

    // Starts a batch; returns at once while worker-task starts go on. An empty batch reports None at
    // once on the calling thread (AfterInitializationCallback is not called then).
    void Initialize(const std::vector<BackEnd>& services);

    // The overall status; handlers may be added and removed from any thread.
    IInitializationResultNotifier::InitializedEvent& OnInitialized() { return onInitialized_; }

    // The usable back-ends (a copy).
    std::vector<BackEnd> AvailableServices() const;
    bool IsAnyServiceInitializationFailed() const;

    // The scheduler that carries the overall report (and worker continuations) to the main thread;
    // empty: Scheduler::Instance() at the start of each batch.
    void SetScheduler(std::shared_ptr<Abstraction::IScheduler> scheduler) { scheduler_ = std::move(scheduler); }

protected:
    virtual void BeforeInitializationCallback(InitializationStatus) {}
    virtual void AfterInitializationCallback(InitializationStatus) {}
    // Every addition to or removal from the usable set, under the status lock, on the reporting thread:
    // overrides must not wait for other threads.
    virtual void AvailableServices_OnCollectionChanged(const ServicesInitializer&, const CollectionChange&) {}

private:
    struct Batch;
    struct Life;

    void StartNext(const std::shared_ptr<Batch>& batch);
    void StartDirect(const BackEnd& service, bool consent);
    void Subscribe(const BackEnd& service);
    void OnServiceInitialized(IInitializable* service, InitializationStatus status);
    void ReportOverall(InitializationStatus status);

    mutable std::mutex serviceInitializationLock_;
    std::vector<BackEnd> availableServices_;
    std::vector<BackEnd> initializingServices_;
    std::vector<BackEnd> subscribed_;
    bool isAnyServiceInitializationFailed_ = false;
    IInitializationResultNotifier::InitializedEvent onInitialized_;
    std::shared_ptr<Abstraction::IScheduler> scheduler_;
    std::shared_ptr<Abstraction::IScheduler> reportScheduler_;
    std::shared_ptr<Life> life_;
};

}  // namespace Modules::General
