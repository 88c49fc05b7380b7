/*
 * Adapts the popup interface to static calls on QbSystemPopupManager and holds no state of its
 * own. The manager is initialized by the start-up step, and the show and hide calls then pass
 * straight through to it.
 */
#include "platform/services/SystemPopupService.h"

#include "platform/qbkit/QbSystemPopupManager.h"

namespace Modules::General {

// Completion is reported inside this call, as soon as the manager's Initialize returns. The error
// callback is left unnamed because it is not used: an exception from Initialize goes to the caller
// instead.
void SystemPopupService::InitializeService(Ioc::IServiceContainer&, CompleteCallback onCompleteCallback, ErrorCallback) {
    QbSystemPopupManager::Initialize();
    if (onCompleteCallback) onCompleteCallback();
}

void SystemPopupService::ShowPopupWithoutButtons(const std::string& title, const std::string& message) {
    QbSystemPopupManager::ShowPopupWithoutButtons(title, message);
}

void SystemPopupService::HidePopupWithoutButtons() { QbSystemPopupManager::HidePopupWithoutButtons(); }

void SystemPopupService::ShowPopUp(const std::string& title, const std::string& message,
                                   const std::string& buttonTitle, Callback callback) {
    QbSystemPopupManager::ShowPopUp(title, message, buttonTitle, std::move(callback));
}

void SystemPopupService::ShowPopUpWithTwoButtons(const std::string& title, const std::string& message,
                                                 const std::string& firstButtonTitle,
                                                 const std::string& secondButtonTitle, Callback firstButtonCallback,
                                                 Callback secondButtonCallback, bool isVerticalLayout) {
    // The callbacks were taken by value, so they are moved on rather than copied. The closing
    // false is fixed here; callers of the interface cannot choose it.
    QbSystemPopupManager::ShowPopUpWithTwoButtons(title, message, firstButtonTitle, secondButtonTitle,
                                                  std::move(firstButtonCallback), std::move(secondButtonCallback),
                                                  isVerticalLayout, false);
}

}  // namespace Modules::General
