/*
 * Feeds frame time and pointer presses into a counter that reports three quick presses in a row.
 */
#include "game/views/TouchMultitapDetector.h"

#include "engine/os/Log.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Time.h"

void TouchMultitapDetector::Update() { Step(loom::Time::DeltaTime(), loom::Input::PointerDown()); }

void TouchMultitapDetector::Step(float dt, bool pressed) {
    if (_tapsNumber > 0) _time += dt;
    if (_time > _timeBetweenTaps) _tapsNumber = 0;
    if (pressed) {
        ++_tapsNumber;
        _time = 0;
    }
    if (_tapsNumber >= 3) {
        // Cleared before the event goes out, so a fourth press starts a new count.
        _tapsNumber = 0;
        loom::Log::Debug("Tripple tap");
        onTrippleTap.Raise();
    }
}
