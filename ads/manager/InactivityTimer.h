#pragma once

#include <functional>

#include "core/helpers/SingletonBehaviour.h"
#include "core/system/Event.h"

namespace Modules::Advertising {

// Counts the time without a touch, once per frame on the main thread, and ticks at most once a frame
// when a second of counted time has passed since the last tick. A touch holds it at 0; while its
// condition answers false it stands still.
class InactivityTimer : public General::SingletonBehaviour<InactivityTimer> {
public:
    static constexpr float invokeDelay = 1.0f;

    General::Event<void()>& OnUpdateInactivityTimer() { return onUpdateInactivityTimer_; }

    float InactivityTime() const { return inactivityTime; }
    void ResetInactivityTimer() {
        inactivityTime = 0.0f;
        lastInvokeTime = 0.0f;
    }
    const std::function<bool()>& UpdateTimerCondition() const { return updateTimerCondition_; }
    void SetUpdateTimerCondition(std::function<bool()> condition) { updateTimerCondition_ = std::move(condition); }

    // One frame: whether the pointer is held and the frame's scaled time step.
    void Step(bool pointerHeld, float deltaTime);

protected:
    void Update() override;

private:
    General::Event<void()> onUpdateInactivityTimer_;
    float inactivityTime = 0.0f;
    float lastInvokeTime = 0.0f;
    std::function<bool()> updateTimerCondition_;
};

}  // namespace Modules::Advertising
