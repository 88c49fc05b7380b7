#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"

// Raises onTrippleTap on three presses of the primary pointer, each within `_timeBetweenTaps` seconds
// of the one before.
class TouchMultitapDetector : public loom::Component {
public:
    float _timeBetweenTaps = 0.1f;
    loom::Event<> onTrippleTap;

    int TapsNumber() const { return _tapsNumber; }
    // One frame: `dt` seconds since the last one, `pressed` whether the pointer went down in it.
    void Step(float dt, bool pressed);

protected:
    void Update() override;

private:
    int _tapsNumber = 0;
    float _time = 0;
};
