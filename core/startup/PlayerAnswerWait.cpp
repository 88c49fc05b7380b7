/*
 * Counts open waits in one process-wide atomic, so overlapping waits keep IsWaiting true until the
 * last has ended.
 */
#include "core/startup/PlayerAnswerWait.h"

#include <atomic>

namespace Modules::General {

namespace {
std::atomic<int> waiting{0};
}

void PlayerAnswerWait::Begin() { waiting.fetch_add(1); }

void PlayerAnswerWait::End() {
    int current = waiting.load();
    // A failed exchange reloads current, so the zero check is repeated and a racing End cannot
    // take the count below 0.
    while (current > 0 && !waiting.compare_exchange_weak(current, current - 1)) {
    }
}

bool PlayerAnswerWait::IsWaiting() { return waiting.load() > 0; }

void PlayerAnswerWait::ResetForTesting() { waiting.store(0); }

}  // namespace Modules::General
