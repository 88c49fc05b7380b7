/*
 * Feeds the engine's pointer state and frame time into Step, which resets, pauses or advances the
 * untouched time.
 */
#include "ads/manager/InactivityTimer.h"

#include "engine/runtime/Input.h"
#include "engine/runtime/Time.h"

namespace Modules::Advertising {

void InactivityTimer::Update() { Step(loom::Input::PointerHeld(), loom::Time::DeltaTime()); }

void InactivityTimer::Step(bool pointerHeld, float deltaTime) {
    if (pointerHeld) {
        ResetInactivityTimer();
        return;
    }
    if (updateTimerCondition_ && !updateTimerCondition_()) return;
    inactivityTime += deltaTime;
    if (inactivityTime - lastInvokeTime >= invokeDelay) {
        // The overshoot is not carried over: with frames of 0.4 s the ticks come at 1.2 and 2.4.
        lastInvokeTime = inactivityTime;
        if (onUpdateInactivityTimer_.HasHandlers()) onUpdateInactivityTimer_();
    }
}

}  // namespace Modules::Advertising
