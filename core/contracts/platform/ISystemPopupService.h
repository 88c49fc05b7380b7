/*
 * Contract for showing native popups with no button, one button or two, where button presses come
 * back through callbacks.
 */
#pragma once

#include <functional>
#include <string>

#include "core/system/TypeBuilder.h"

namespace Modules::General::Abstraction {

// Native popups.
class ISystemPopupService {
public:
    using Callback = std::function<void()>;

    virtual ~ISystemPopupService() = default;
    // Takes no callback and returns no handle; the caller ends it with HidePopupWithoutButtons.
    virtual void ShowPopupWithoutButtons(const std::string& title, const std::string& message) = 0;
    virtual void HidePopupWithoutButtons() = 0;
    virtual void ShowPopUp(const std::string& title, const std::string& message, const std::string& buttonTitle,
                           Callback callback) = 0;
    // Both callbacks have the same type, so swapped arguments still compile. Anything they capture
    // by reference must still exist when a button is pressed.
    virtual void ShowPopUpWithTwoButtons(const std::string& title, const std::string& message,
                                         const std::string& firstButtonTitle, const std::string& secondButtonTitle,
                                         Callback firstButtonCallback, Callback secondButtonCallback,
                                         bool isVerticalLayout) = 0;
};

MODULES_INTERFACE(ISystemPopupService, "Modules.General.Abstraction.ISystemPopupService")

}  // namespace Modules::General::Abstraction
