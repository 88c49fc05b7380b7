/*
 * Puts a static facade on top of the current NativeBridge. Listeners are combined into one
 * delegate under a mutex, and adding to an empty list makes the bridge register a callback that
 * leads to InvokeOnChangeVisibleState. Popups are turned from a button list into three fixed slots
 * before they reach the bridge. The other native calls are forwarded as they are.
 */
#include "platform/qbkit/QbActivity.h"

#include <mutex>

#include "core/helpers/CustomDebug.h"
#include "core/runtime/Scheduler.h"
#include "core/runtime/ThreadDispatcher.h"
#include "platform/qbkit/NativeBridge.h"

namespace Modules::General {

namespace {
std::mutex listenersMutex;
QbActivity::VisibleStateHandler callbackChangeVisibleState;

// Returns a copy, so the listeners run without the lock held and may add or remove listeners
// themselves.
QbActivity::VisibleStateHandler Listeners() {
    std::lock_guard lock(listenersMutex);
    return callbackChangeVisibleState;
}
}  // namespace

void QbActivity::AddOnChangeVisibleState(const VisibleStateHandler& handler) {
    if (!handler) return;
    bool first;
    {
        std::lock_guard lock(listenersMutex);
        // Decided under the same lock as the combine, so of two threads adding to an empty list
        // just one registers. The registration itself waits until the lock is released.
        first = !callbackChangeVisibleState;
        callbackChangeVisibleState = VisibleStateHandler::Combine(callbackChangeVisibleState, handler);
    }
    if (first) {
        ThreadDispatcher::CheckThreadAttach([] {
            NativeBridge::Current().SetCallbackChangeVisibleState([](bool isVisible) { InvokeOnChangeVisibleState(isVisible); });
        });
    }
}

void QbActivity::RemoveOnChangeVisibleState(const VisibleStateHandler& handler) {
    std::lock_guard lock(listenersMutex);
    callbackChangeVisibleState = VisibleStateHandler::Remove(callbackChangeVisibleState, handler);
}

void QbActivity::InvokeOnChangeVisibleState(bool isVisible) {
    if (!Listeners()) return;
    if (!isVisible) {
        Listeners()(false);
        return;
    }
    auto scheduler = Scheduler::Instance();
    scheduler->CallMethodWithDelay(scheduler.get(), Action([] {
        // The list is read again when the action runs, not when the report arrives: a listener
        // removed in between isn't called, and one added in between is.
        if (auto listeners = Listeners()) listeners(true);
    }), 0, false);
}

void QbActivity::ShowPopup(const std::string& title, const std::string& message, bool isCancelable,
                           const std::vector<QbAndroidButtonOnPopup>& buttons, bool isBoldAcceptButton) {
    CustomDebug::Log("ShowPopup " + title + ": " + message);
    NativePopup popup;
    popup.title = title;
    popup.message = message;
    popup.isCancelable = isCancelable;
    popup.isBoldAcceptButton = isBoldAcceptButton;
    for (const auto& button : buttons) {
        // The index is a plain int into arrays of three, so 3 or -1 would write outside them; such
        // a button is left out and the others still show.
        if (button.index < 0 || button.index > 2) continue;
        popup.labels[button.index] = button.label;
        Action click = button.clickCallback;
        // The wrapper is stored even when the button has no callback, so the slot counts as filled
        // and the click simply does nothing.
        popup.proxies[button.index] = [click] {
            if (click) click();
        };
    }
    ThreadDispatcher::CheckThreadAttach([&] { NativeBridge::Current().ShowPopup(popup); });
}

bool QbActivity::IsNeedUpdate() { return NativeBridge::Current().IsNeedToUpdate(); }
void QbActivity::SetDebugEnable(bool value) { NativeBridge::Current().SetDebugEnable(value); }
void QbActivity::ShowToast(const std::string& text) { NativeBridge::Current().ShowToast(text); }
bool QbActivity::IsReferrerInfoValid() { return NativeBridge::Current().IsReferrerInfoValid(); }
std::optional<std::string> QbActivity::ReferrerScheme() { return NativeBridge::Current().ReferrerScheme(); }
std::optional<std::string> QbActivity::ReferrerInfo() { return NativeBridge::Current().ReferrerInfo(); }
std::optional<std::string> QbActivity::ReferrerString() { return NativeBridge::Current().ReferrerString(); }
void QbActivity::ProcessReferrer() { NativeBridge::Current().ProcessReferrer(); }

void QbActivity::ResetForTests() {
    std::lock_guard lock(listenersMutex);
    // The bridge isn't told, but the list is now empty, so the next listener added registers
    // again.
    callbackChangeVisibleState = nullptr;
}

}  // namespace Modules::General
