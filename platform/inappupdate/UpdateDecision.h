#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/inappupdate/StoreVersion.h"

namespace Modules::General::InAppUpdate {

enum class UpdateKind { None, Soft, Forced };

// What the store check decides from the versions and the last soft offer.
struct UpdateInputs {
    std::string appVersion;                    // the application's own version name
    std::string forcedUpdateVersion;           // from the test data; empty: none
    std::optional<std::string> storeVersion;   // none: the store page gave none
    bool isSoftUpdateEnabled = false;
    // The last soft offer and now, as local times; none: never offered.
    std::optional<std::chrono::system_clock::time_point> lastSoftUpdate;
    std::chrono::system_clock::time_point now;
};

inline constexpr int kSoftUpdateCooldownDays = 7;

// Forced when app < forced <= store; else soft when enabled, app < store and at least 7 whole days
// passed since the last soft offer. A version that does not parse decides nothing (None, logged).
UpdateKind DecideUpdate(const UpdateInputs& inputs);

}  // namespace Modules::General::InAppUpdate
