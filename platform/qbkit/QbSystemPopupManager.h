#pragma once

#include <functional>
#include <map>
#include <string>

namespace Modules::General {

// The native system popups. Every show or hide before Initialize raises InvalidOperationException
// "QbSystemPopupManager: You need to Initialize() it first!". Only the popup without buttons reaches
// the screen; the others check the initialisation and do nothing else.
class QbSystemPopupManager {
public:
    QbSystemPopupManager() = delete;

    static constexpr const char* NoSystemPopupManagerText = "QbSystemPopupManager: You need to Initialize() it first!";

    static void Initialize();
    static bool IsInitialized();
    // A popup the player cannot cancel; an empty title or message is shown empty with the warning
    // "Provided value is null".
    static void ShowPopupWithoutButtons(const std::string& title, const std::string& message);
    static void HidePopupWithoutButtons();
    static void ShowPopUp(const std::string& title, const std::string& message, const std::string& buttonTitle,
                          std::function<void()> callback);
    static void ShowPopUpWithTwoButtons(const std::string& title, const std::string& message,
                                        const std::string& firstButtonTitle, const std::string& secondButtonTitle,
                                        std::function<void()> firstButtonCallback,
                                        std::function<void()> secondButtonCallback, bool isVerticalLayout,
                                        bool isSecondButtonBold);

    static void CheckInitialization();
    static std::string CheckText(const std::string& value);
    // "" for no callback; else a new GUID text under which the callback is kept until it is called.
    static std::string CheckCallback(std::function<void()> callback);
    // Runs and forgets the callback kept under the name; an unknown or empty name does nothing.
    static void PopUpManagerCallback(const std::string& callbackName);

    // Forgets the initialisation (tests).
    static void ResetForTests();
};

}  // namespace Modules::General
