/*
 * Guards the popup calls with an initialised flag and keeps callbacks in a mutex-protected table
 * under generated names. CheckCallback stores a callback and returns its name;
 * PopUpManagerCallback later takes that name, removes the entry and runs it, so a stored callback
 * runs at most once.
 */
#include "platform/qbkit/QbSystemPopupManager.h"

#include <atomic>
#include <mutex>

#include "engine/os/Crypto.h"

#include "core/helpers/CustomDebug.h"
#include "core/system/Exceptions.h"
#include "platform/qbkit/QbActivity.h"

namespace Modules::General {

namespace {
std::atomic<bool> isInitialized{false};
std::mutex callbacksMutex;
std::map<std::string, std::function<void()>> sendersCallback;
}

void QbSystemPopupManager::Initialize() { isInitialized.store(true); }

bool QbSystemPopupManager::IsInitialized() { return isInitialized.load(); }

void QbSystemPopupManager::CheckInitialization() {
    if (!isInitialized.load()) throw InvalidOperationException(NoSystemPopupManagerText);
}

std::string QbSystemPopupManager::CheckText(const std::string& value) {
    // A std::string cannot be null, so empty stands in for null here; the warning does not stop
    // the popup.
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

std::string QbSystemPopupManager::CheckCallback(std::function<void()> callback) {
    if (!callback) return "";
    std::string bytes = loom::Crypto::RandomBytes(16);
    // The high half of byte 6 becomes 4 and the top two bits of byte 8 become 10, with the other
    // bits left random: 0xAB turns into 0x4B, and 0xFF into 0xBF.
    bytes[6] = static_cast<char>((bytes[6] & 0x0f) | 0x40);  // a version 4 GUID
    bytes[8] = static_cast<char>((bytes[8] & 0x3f) | 0x80);
    const std::string hex = loom::Crypto::Hex(bytes);
    std::string name = hex.substr(0, 8);
    name.append("-").append(hex.substr(8, 4)).append("-").append(hex.substr(12, 4)).append("-").append(hex.substr(16, 4)).append("-").append(hex.substr(20));
    std::lock_guard lock(callbacksMutex);
    sendersCallback[name] = std::move(callback);
    return name;
}

void QbSystemPopupManager::PopUpManagerCallback(const std::string& callbackName) {
    std::function<void()> callback;
    {
        // The entry is moved out and erased under the lock, but run only after this block releases
        // it. The mutex is not recursive, so a callback that itself called CheckCallback or
        // PopUpManagerCallback would otherwise deadlock.
        std::lock_guard lock(callbacksMutex);
        auto it = sendersCallback.find(callbackName);
        if (callbackName.empty() || it == sendersCallback.end()) return;
        callback = std::move(it->second);
        sendersCallback.erase(it);
    }
    if (callback) callback();
}

void QbSystemPopupManager::ResetForTests() {
    isInitialized.store(false);
    // Callbacks still waiting are dropped without being run.
    std::lock_guard lock(callbacksMutex);
    sendersCallback.clear();
}

}  // namespace Modules::General
