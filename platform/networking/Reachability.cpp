/*
 * Tracks network status and raises an event when it changes. One process-wide handler owns a
 * source, made by a replaceable factory, and gives it a setter; status reports go through a static
 * function to the setter of the newest source. The editor source finds changes by polling, each
 * check scheduling the next. The handler drops reports that repeat the status it already holds. A
 * custom factory has to be set before the handler is first requested.
 */
#include "platform/networking/Reachability.h"

#include <chrono>

#include "core/system/Task.h"
#include "platform/networking/ReachabilityAndroid.h"

namespace Modules::Networking {

// --- Reachability ---

std::mutex Reachability::setterMutex;
// Guarded by setterMutex. While it is null, reports are dropped.
std::shared_ptr<const Reachability::Setter> Reachability::networkStatusSetter;

Reachability::Reachability(Setter setter) : ownSetter_(std::make_shared<const Setter>(std::move(setter))) {
    std::lock_guard lock(setterMutex);
    networkStatusSetter = ownSetter_;
}

Reachability::~Reachability() {
    std::lock_guard lock(setterMutex);
    // Compares pointers so that an older source cannot remove a newer one's setter. If A is built,
    // then B, destroying A leaves B's in place; destroying B clears the slot and does not bring
    // A's back.
    if (networkStatusSetter == ownSetter_) networkStatusSetter = nullptr;
}

void Reachability::ReportNetworkStatus(NetworkStatus status) {
    // Copied under the lock and called outside it, so a setter may report again or destroy a
    // source without deadlock. The copy keeps the function alive, but a call can outlast the
    // source's destructor, so whatever the setter captures must live longer.
    std::shared_ptr<const Setter> setter;
    {
        std::lock_guard lock(setterMutex);
        setter = networkStatusSetter;
    }
    if (setter && *setter) (*setter)(status);
}

// --- editor source ---

ReachabilityEditorHandler::ReachabilityEditorHandler(General::IClock* clock) : clock_(clock) {}

ReachabilityEditorHandler::~ReachabilityEditorHandler() { cancellationTokenSource_.Cancel(); }

// Kept apart from the constructor because Check uses weak_from_this, which works only once a
// shared_ptr owns the object. Storing the status first keeps the first Check from reporting the
// starting state as a change.
void ReachabilityEditorHandler::Initialize() {
    applicationNetworkReachability_.store(loom::Os::Reachability());
    Check();
}

void ReachabilityEditorHandler::StopChecking() { cancellationTokenSource_.Cancel(); }

void ReachabilityEditorHandler::Check() {
    // Cancelling is final: no later Check polls or schedules another wait.
    if (cancellationTokenSource_.IsCancellationRequested()) return;
    const loom::NetworkReachability now = loom::Os::Reachability();
    // exchange stores the new value and returns the old one. Going from local network to none
    // reports once; the next poll gets equal values and stays silent.
    if (applicationNetworkReachability_.exchange(now) != now)
        Reachability::ReportNetworkStatus(ReachabilityEditor::NetworkStatusByType(now));
    // The pending wait holds only a weak pointer, so it does not keep a discarded handler alive.
    std::weak_ptr<ReachabilityEditorHandler> weak = weak_from_this();
    General::Delay(std::chrono::duration_cast<General::IClock::Duration>(
                       std::chrono::duration<double>(NetworkReachabilityCheckFrequency)),
                   cancellationTokenSource_.Token(), clock_)
        .ContinueWith([weak](const General::Task<>& wait) {
            if (wait.IsCanceled()) return;
            if (auto self = weak.lock()) self->Check();
        });
}

// The base constructor has installed the setter before Initialize polls, so a change seen by the
// very first check is delivered.
ReachabilityEditor::ReachabilityEditor(Setter setter, General::IClock* clock)
    : Reachability(std::move(setter)), handler_(std::make_shared<ReachabilityEditorHandler>(clock)) {
    handler_->Initialize();
}

ReachabilityEditor::~ReachabilityEditor() { handler_->StopChecking(); }

// Asks the system directly, so the answer can be newer than the last polled report.
NetworkStatus ReachabilityEditor::GetNetworkStatus() { return NetworkStatusByType(loom::Os::Reachability()); }

NetworkStatus ReachabilityEditor::NetworkStatusByType(loom::NetworkReachability reachability) {
    switch (reachability) {
        case loom::NetworkReachability::ViaCarrierDataNetwork: return NetworkStatus::ReachableViaWwan;
        case loom::NetworkReachability::ViaLocalAreaNetwork: return NetworkStatus::ReachableViaWiFi;
        case loom::NetworkReachability::NotReachable: break;
    }
    return NetworkStatus::NotReachable;
}

// --- handler ---

namespace {
std::mutex factoryMutex;
// A function-local static is built at first use, so a factory can be set even from another file's
// static initializer.
ReachabilityHandler::SourceFactory& FactorySlot() {
    static ReachabilityHandler::SourceFactory factory;
    return factory;
}
}  // namespace

// Instance() copies the slot once, so a later call leaves the existing handler's source as it is.
// An empty factory selects ReachabilityAndroid.
void ReachabilityHandler::SetSourceFactory(SourceFactory factory) {
    std::lock_guard lock(factoryMutex);
    FactorySlot() = std::move(factory);
}

ReachabilityHandler& ReachabilityHandler::Instance() {
    // Made once and kept to the end of the process: the platform may report on its own thread at any
    // time, also while static objects are destroyed.
    static ReachabilityHandler* instance = [] {
        // The factory runs after the lock is released. It must not call Instance(), since
        // re-entering the initialization of a local static is undefined behaviour.
        SourceFactory factory;
        {
            std::lock_guard lock(factoryMutex);
            factory = FactorySlot();
        }
        if (!factory)
            factory = [](Reachability::Setter setter) { return std::make_unique<ReachabilityAndroid>(std::move(setter)); };
        return new ReachabilityHandler(factory);
    }();
    return *instance;
}

ReachabilityHandler::ReachabilityHandler(const SourceFactory& factory) {
    // The setter is bound to this handler, so a report during the source's creation lands here.
    source_ = factory([this](NetworkStatus status) { SetNetworkStatus(status); });
    // Stored directly, so the starting status raises no event. A factory may return null; the
    // status then keeps what it already had.
    if (source_) networkStatus_.store(source_->GetNetworkStatus(), std::memory_order_release);
}

ReachabilityHandler::~ReachabilityHandler() = default;

void ReachabilityHandler::SetNetworkStatus(NetworkStatus status) {
    // The atomic exchange lets just one of several threads reporting the same new status go on to
    // raise the event.
    if (networkStatus_.exchange(status, std::memory_order_acq_rel) == status) return;
    networkReachabilityStatusChanged_.Invoke(status);
}

}  // namespace Modules::Networking
