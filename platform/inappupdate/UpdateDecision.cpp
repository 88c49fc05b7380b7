/*
 * Chooses the update kind from the given inputs alone, keeping no state between calls. The forced
 * rule comes before the soft one, so neither the soft switch nor the cooldown can hold back a
 * forced update.
 */
#include "platform/inappupdate/UpdateDecision.h"

#include "engine/os/Log.h"

namespace Modules::General::InAppUpdate {

UpdateKind DecideUpdate(const UpdateInputs& inputs) {
    if (!inputs.storeVersion) return UpdateKind::None;
    const auto store = AppVersion::Parse(*inputs.storeVersion);
    const auto app = AppVersion::Parse(inputs.appVersion);
    if (!store || !app) {
        loom::Log::Warning("[InAppUpdateChecker] A version does not parse (app '" + inputs.appVersion + "', store '" +
                           *inputs.storeVersion + "'); no update is offered.");
        return UpdateKind::None;
    }
    // With app 1.2.0 and forced 1.3.0, store 1.4.0 forces the update; store 1.2.5 does not yet
    // offer the forced version, so the soft rule decides.
    if (!inputs.forcedUpdateVersion.empty()) {
        const auto forced = AppVersion::Parse(inputs.forcedUpdateVersion);
        if (!forced)
            loom::Log::Warning("[InAppUpdateChecker] The forced update version '" + inputs.forcedUpdateVersion +
                               "' does not parse; it is ignored.");
        else if (*app < *forced && *forced <= *store)
            return UpdateKind::Forced;
    }
    if (!inputs.isSoftUpdateEnabled || !(*app < *store)) return UpdateKind::None;
    if (inputs.lastSoftUpdate) {
        // Both steps truncate: 167 hours give 6 days and still block, 168 give 7 and pass. A last
        // offer dated in the future also blocks.
        const auto days = std::chrono::duration_cast<std::chrono::hours>(inputs.now - *inputs.lastSoftUpdate).count() / 24;
        if (days < kSoftUpdateCooldownDays) return UpdateKind::None;
    }
    return UpdateKind::Soft;
}

}  // namespace Modules::General::InAppUpdate
