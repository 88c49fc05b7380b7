#pragma once

#include "core/system/Delegate.h"
#include "core/system/Event.h"

namespace Modules::General {

// The application's background and foreground as one event: true when it has just gone to the
// background, false when it came back (the latter on the main thread at the scheduler's next update).
// The first subscription hooks the activity's visibility event once for the process; removal never
// unhooks.
class QbApplicationStateRegister {
public:
    using Handler = Delegate<void(bool)>;

    static void AddOnApplicationEnteredBackground(const Handler& handler);
    static void RemoveOnApplicationEnteredBackground(const Handler& handler);

    // The activity's report (true: it became visible).
    static void ApplicationChangedState(bool result);

    static bool IsInitialized();
};

}  // namespace Modules::General
