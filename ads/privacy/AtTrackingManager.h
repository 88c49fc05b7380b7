#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "core/contracts/platform/IScheduler.h"
#include "core/contracts/privacy/IAtTrackingManager.h"
#include "core/contracts/testdata/AbTestPopupData.h"
#include "core/startup/IInitializableService.h"
#include "core/startup/InitQueueServiceAttribute.h"
#include "core/system/Event.h"
#include "core/system/TypeBuilder.h"

namespace Modules::Privacy {

// The tracking authorisation of the start-up queue. This platform asks the player for none: the
// status becomes NotDetermined at once and the service completes on the main thread in the next frame.
class AtTrackingManager final : public General::Abstraction::IAtTrackingManager, public General::IInitializableService {
public:
    using Status = General::Abstraction::UserAuthorizationStatus;
    using StatusEvent = General::Event<void(Status)>;

    static inline General::Event<void()> BeforeAuthorizationRequestStarted;
    static inline StatusEvent OnAuthorizationRequestDone;
    static inline StatusEvent OnAuthorizationStatusChange;

    AtTrackingManager();
    // With the scheduler of the main-thread hop (the shared one when empty).
    explicit AtTrackingManager(std::function<std::shared_ptr<General::Abstraction::IScheduler>()> scheduler);

    Status AuthorizationStatus() const override { return authorizationStatus_.value_or(Status::NotDetermined); }
    void SetAuthorizationStatus(Status value);
    void Initialize(std::function<void()> onCompleteCallback) override;
    void InitializeService(General::Ioc::IServiceContainer& container, CompleteCallback onCompleteCallback,
                           ErrorCallback onErrorCallback) override;

    bool IsIDFAAvailable() const { return AuthorizationStatus() == Status::Authorized; }
    const General::Abstraction::AbTestPopupData& AbTestPopup() const { return *abTestPopupData_; }

    // The container's tracking service, else (with a warning) a fallback made once.
    static std::shared_ptr<General::Abstraction::IAtTrackingManager> Instance();
    static void RequestTrackingAuthorization() {}
    static void OnGetConversionData(int status);

private:
    std::function<std::shared_ptr<General::Abstraction::IScheduler>()> scheduler_;
    std::optional<Status> authorizationStatus_;
    std::shared_ptr<General::Abstraction::AbTestPopupData> abTestPopupData_;
};

MODULES_TYPE(AtTrackingManager, "Modules.Privacy.AtTrackingManager",
             .Bases<General::Abstraction::IAtTrackingManager, General::IInitializableService>()
             .Attribute(General::InitQueueServiceAttribute::Of<General::Abstraction::IAtTrackingManager>(-101)))

}  // namespace Modules::Privacy
