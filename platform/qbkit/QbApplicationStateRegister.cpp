/*
 * Turns the activity's visibility reports into a background event. The first subscription hooks
 * ApplicationChangedState to QbActivity; from then on a report of visible reaches the handlers as
 * false and a report of hidden as true.
 */
#include "platform/qbkit/QbApplicationStateRegister.h"

#include <atomic>
#include <mutex>

#include "platform/qbkit/QbActivity.h"

namespace Modules::General {

namespace {
Event<void(bool)> onApplicationEnteredBackground;
std::atomic<bool> isInitialized{false};
std::mutex eventSubscriberLock;
}  // namespace

void QbApplicationStateRegister::AddOnApplicationEnteredBackground(const Handler& handler) {
    std::lock_guard lock(eventSubscriberLock);
    // Tested and set under the lock, so two threads subscribing first at the same moment hook the
    // activity once; a second hook could run the handlers twice per change.
    if (!isInitialized.load()) {
        QbActivity::AddOnChangeVisibleState(QbActivity::VisibleStateHandler(&QbApplicationStateRegister::ApplicationChangedState));
        isInitialized.store(true);
    }
    onApplicationEnteredBackground.Add(handler);
}

void QbApplicationStateRegister::RemoveOnApplicationEnteredBackground(const Handler& handler) {
    std::lock_guard lock(eventSubscriberLock);
    onApplicationEnteredBackground.Remove(handler);
}

void QbApplicationStateRegister::ApplicationChangedState(bool result) { onApplicationEnteredBackground(!result); }

bool QbApplicationStateRegister::IsInitialized() { return isInitialized.load(); }

}  // namespace Modules::General
