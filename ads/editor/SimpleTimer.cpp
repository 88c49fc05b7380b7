/*
 * Counts down in steps and calls back from CustomUpdate on reaching 0, or from within ResetTimer
 * when the duration is about 0.
 */
#include "ads/editor/SimpleTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Modules::Advertising {

// A negative duration leaves the timer idle: it is not about 0, and CustomUpdate returns at once.
void SimpleTimer::ResetTimer(float duration, std::function<void()> callback) {
    remainingTime_ = duration;
    completeCallback = std::move(callback);
    const float magnitude = std::fabs(duration);
    const bool aboutZero =
        magnitude < std::max(0.000001f * magnitude, std::numeric_limits<float>::denorm_min() * 8.0f);
    if (aboutZero && completeCallback) completeCallback();
}

void SimpleTimer::CustomUpdate(float step) {
    if (remainingTime_ <= 0.0f) return;
    remainingTime_ -= step;
    if (remainingTime_ > 0.0f) return;
    // Zeroed before the callback, so a remaining time set by the callback is kept.
    remainingTime_ = 0.0f;
    if (completeCallback) completeCallback();
}

}  // namespace Modules::Advertising
