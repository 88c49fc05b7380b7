/*
 * Keeps two process-wide values: an atomic consent flag and a mutex-guarded shared pointer to the
 * mediation SDK, which is built by the first call that needs it. Setting the flag only stores it;
 * nothing here passes it on to the SDK.
 */
#include "ads/max/QbMaxManager.h"

#include <atomic>
#include <mutex>

#include "ads/max/ScriptedMaxSdk.h"
#include "core/helpers/CustomDebug.h"

namespace Modules::Max {

namespace {

std::atomic<bool> hasUserConsent{false};

struct SdkSlot {
    std::mutex mutex;
    std::shared_ptr<IMaxSdk> sdk;
};

SdkSlot& Slot() {
    static SdkSlot slot;
    return slot;
}

}  // namespace

bool QbMaxManager::HasUserConsent() { return hasUserConsent.load(); }

void QbMaxManager::SetUserConsent(bool isConsentAvailable) {
    General::CustomDebug::Log(std::string("[SetUserConsent] QbMaxManager isConsentAvailable: ") +
                              (isConsentAvailable ? "True" : "False"));
    hasUserConsent.store(isConsentAvailable);
}

void QbMaxManager::ShowMediationDebugger() { Sdk()->ShowMediationDebugger(); }

std::shared_ptr<IMaxSdk> QbMaxManager::Sdk() {
    SdkSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    // Creation happens under the lock, so two threads asking at once get the same SDK.
    if (!slot.sdk) slot.sdk = ScriptedMaxSdk::MakeDesktopDefault();
    return slot.sdk;
}

void QbMaxManager::SetSdk(std::shared_ptr<IMaxSdk> sdk) {
    SdkSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    slot.sdk = std::move(sdk);
}

void QbMaxManager::ResetForTesting() {
    hasUserConsent.store(false);
    SetSdk(nullptr);
}

}  // namespace Modules::Max
