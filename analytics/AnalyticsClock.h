#pragma once

#include <functional>
#include <string>

#include "core/state/DateTime.h"

namespace Modules::Analytics {

// The clocks analytics reads: the device's local wall clock, UTC, and the seconds since the application
// started. Tests set their own; any thread may read.
class AnalyticsClock {
public:
    struct Source {
        std::function<General::DateTime()> localNow;
        std::function<General::DateTime()> utcNow;
        std::function<double()> realtimeSinceStartup;
    };

    static General::DateTime LocalNow();
    static General::DateTime UtcNow();
    static double RealtimeSinceStartup();

    // Replaces the clocks (an empty member keeps the real one); Reset restores all three.
    static void Set(Source source);
    static void Reset();

    // "MM/dd/yyyy HH:mm:ss" in 24-hour time (the invariant general form), e.g. "12/18/2026 01:17:27".
    static std::string FormatGeneral(General::DateTime value);
    // "yyyy-MM-ddTHH:mm:ss.fffZ", for UTC values.
    static std::string FormatIso(General::DateTime value);
};

}  // namespace Modules::Analytics
