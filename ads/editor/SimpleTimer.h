#pragma once

#include <functional>

namespace Modules::Advertising {

// A countdown stepped by its owner each frame; it calls back once when it runs out (a remaining time
// that lands exactly on 0 ends it too). A duration of about 0 calls back at once.
class SimpleTimer {
public:
    SimpleTimer(float duration, std::function<void()> callback) { ResetTimer(duration, std::move(callback)); }

    void ResetTimer(float duration, std::function<void()> callback);
    void CustomUpdate(float step);

    float RemainingTime() const { return remainingTime_; }
    void SetRemainingTime(float value) { remainingTime_ = value; }

private:
    float remainingTime_ = 0.0f;
    std::function<void()> completeCallback;
};

}  // namespace Modules::Advertising
