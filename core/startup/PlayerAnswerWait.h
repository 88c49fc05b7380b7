#pragma once

namespace Modules::General {

// A start-up service that waits for the player's answer to a popup (a forced update, say) says so
// here. Meanwhile the start-up watch does not give up on it; after the answer it counts afresh.
class PlayerAnswerWait {
public:
    static void Begin();
    // Unpaired calls are ignored.
    static void End();
    static bool IsWaiting();
    static void ResetForTesting();
};

}  // namespace Modules::General
