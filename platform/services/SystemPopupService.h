/*
 * Declares one class with two roles, a popup interface for callers and a step of the start-up
 * queue, and describes it to the type system right beside the class. The description repeats the
 * base list and names the interface the queue attribute is bound to, so a change to the bases has
 * to be made in both places.
 */
#pragma once

#include "core/contracts/platform/ISystemPopupService.h"
#include "core/startup/IInitializableService.h"
#include "core/startup/InitQueueServiceAttribute.h"
#include "core/system/TypeBuilder.h"

namespace Modules::General {

// The native popup service of the start-up queue: its start initializes the native popup manager;
// every operation forwards to QbSystemPopupManager.
class SystemPopupService final : public Abstraction::ISystemPopupService, public IInitializableService {
public:
    // Calls onCompleteCallback before it returns and does not use onErrorCallback.
    void InitializeService(Ioc::IServiceContainer& container, CompleteCallback onCompleteCallback,
                           ErrorCallback onErrorCallback) override;

    // This popup takes no callback, so nothing comes back from it; HidePopupWithoutButtons is its
    // counterpart.
    void ShowPopupWithoutButtons(const std::string& title, const std::string& message) override;
    void HidePopupWithoutButtons() override;
    void ShowPopUp(const std::string& title, const std::string& message, const std::string& buttonTitle,
                   Callback callback) override;
    void ShowPopUpWithTwoButtons(const std::string& title, const std::string& message,
                                 const std::string& firstButtonTitle, const std::string& secondButtonTitle,
                                 Callback firstButtonCallback, Callback secondButtonCallback,
                                 bool isVerticalLayout) override;
};

MODULES_TYPE(SystemPopupService, "Modules.General.SystemPopupService",
             .Bases<Abstraction::ISystemPopupService, IInitializableService>()
             .Attribute(InitQueueServiceAttribute::Of<Abstraction::ISystemPopupService>(-300)))

}  // namespace Modules::General
