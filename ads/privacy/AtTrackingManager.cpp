/*
 * Settles the tracking status at start-up and reports completion without asking the player.
 * InitializeService runs Initialize, which calls its own one-shot handler directly, so the status
 * is set and the handler has left the static event before Initialize returns. The completion then
 * goes through the scheduler to the main thread. Instance serves callers that may run before the
 * container has the service.
 */
#include "ads/privacy/AtTrackingManager.h"

#include "core/contracts/abtest/IAbTestService.h"
#include "core/runtime/Scheduler.h"
#include "core/startup/Services.h"
#include "engine/os/Log.h"

namespace Modules::Privacy {

namespace Abs = General::Abstraction;

AtTrackingManager::AtTrackingManager() : AtTrackingManager(nullptr) {}

// The scheduler is stored as a function and called at completion, so the shared one is looked up
// only when it is needed.
AtTrackingManager::AtTrackingManager(std::function<std::shared_ptr<Abs::IScheduler>()> scheduler)
    : scheduler_(scheduler ? std::move(scheduler) : [] { return General::Scheduler::Instance(); }),
      abTestPopupData_(std::make_shared<Abs::AbTestPopupData>()) {}

void AtTrackingManager::SetAuthorizationStatus(Status value) {
    // Repeats are silent. The first NotDetermined still raises the event, because the optional is
    // empty although AuthorizationStatus() already answers NotDetermined.
    if (authorizationStatus_ && *authorizationStatus_ == value) return;
    authorizationStatus_ = value;
    OnAuthorizationStatusChange.Invoke(value);
}

void AtTrackingManager::Initialize(std::function<void()> onCompleteCallback) {
    // A one-shot handler: it settles the status, leaves the event and completes.
    auto handler = std::make_shared<StatusEvent::Handler>();
    *handler = StatusEvent::Handler([this, handler, onCompleteCallback](Status status) {
        SetAuthorizationStatus(status);
        OnAuthorizationRequestDone.Remove(*handler);
        if (onCompleteCallback) onCompleteCallback();
    });
    OnAuthorizationRequestDone.Add(*handler);
    if (auto abTest = General::Services::AbTestService()) {
        try {
            // A null result or an exception leaves the default popup data in place, so
            // AbTestPopup() can always dereference it.
            if (auto popup = abTest->GetTestData<Abs::AbTestPopupData>()) abTestPopupData_ = popup;
        } catch (const std::exception& error) {
            loom::Log::Warning(std::string("[AtTrackingManager] default popup data: ") + error.what());
        }
    }
    // This platform asks for no authorisation.
    (*handler)(Status::NotDetermined);
    *handler = nullptr;  // breaks the handler's hold on itself
}

void AtTrackingManager::InitializeService(General::Ioc::IServiceContainer&, CompleteCallback onCompleteCallback,
                                          ErrorCallback) {
    Initialize([this, onCompleteCallback] {
        scheduler_()->CallMethodFromMainThread(this, General::Action([onCompleteCallback] {
            if (onCompleteCallback) onCompleteCallback();
        }));
    });
}

std::shared_ptr<Abs::IAtTrackingManager> AtTrackingManager::Instance() {
    if (auto held = General::Services::AtTrackingManager()) return held;
    loom::Log::Warning("Services.AtTrackingManager is null.");
    // Nothing here initialises the fallback, so it reports NotDetermined.
    static std::shared_ptr<Abs::IAtTrackingManager> fallback = std::make_shared<AtTrackingManager>();
    return fallback;
}

void AtTrackingManager::OnGetConversionData(int status) { OnAuthorizationRequestDone.Invoke(static_cast<Status>(status)); }

}  // namespace Modules::Privacy
