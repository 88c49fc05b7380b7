#pragma once

#include <memory>

#include "ads/max/IMaxSdk.h"

namespace Modules::Max {

// The consent flag handed to the mediation SDK, and the SDK itself: the in-process scripted SDK of
// the desktop (geography Other, no fill) until another is set. Any thread.
class QbMaxManager {
public:
    QbMaxManager() = delete;

    static bool HasUserConsent();
    static void SetUserConsent(bool isConsentAvailable);
    static void ShowMediationDebugger();

    static std::shared_ptr<IMaxSdk> Sdk();
    static void SetSdk(std::shared_ptr<IMaxSdk> sdk);
    // No consent and a fresh desktop SDK on the next use.
    static void ResetForTesting();
};

}  // namespace Modules::Max
