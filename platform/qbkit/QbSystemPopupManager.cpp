#include "platform/qbkit/QbSystemPopupManager.h"

#include <atomic>

#include "core/helpers/CustomDebug.h"
#include "core/system/Exceptions.h"
#include "platform/qbkit/QbActivity.h"

namespace Modules::General {

namespace {
std::atomic<bool> isInitialized{false};
}

void QbSystemPopupManager::Initialize() { isInitialized.store(true); }

bool QbSystemPopupManager::IsInitialized() { return isInitialized.load(); }

void QbSystemPopupManager::CheckInitialization() {
    if (!isInitialized.load()) throw InvalidOperationException(NoSystemPopupManagerText);
}

std::string QbSystemPopupManager::CheckText(const std::string& value) {
    if (!value.empty()) return value;
    CustomDebug::LogWarning("Provided value is null");
    return std::string();
}

void QbSystemPopupManager::ShowPopupWithoutButtons(const std::string& title, const std::string& message) {
    CheckInitialization();
    QbActivity::ShowPopup(CheckText(title), CheckText(message), false, {}, false);
}

void QbSystemPopupManager::HidePopupWithoutButtons() { CheckInitialization(); }

void QbSystemPopupManager::ShowPopUp(const std::string&, const std::string&, const std::string&, std::function<void()>) {
    CheckInitialization();
}

void QbSystemPopupManager::ShowPopUpWithTwoButtons(const std::string&, const std::string&, const std::string&,
                                                   const std::string&, std::function<void()>, std::function<void()>,
                                                   bool, bool) {
    CheckInitialization();
}

void QbSystemPopupManager::ResetForTests() { isInitialized.store(false); }

}  // namespace Modules::General
