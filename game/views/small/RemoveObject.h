#pragma once

#include "engine/runtime/Component.h"
#include "engine/tween/Tween.h"

// Destroys its object after removeTime seconds of scaled time: from its start when
// startTimerFromStart, else from StartRemoveTimer.
class RemoveObject : public loom::Component {
public:
    bool startTimerFromStart = true;
    float removeTime = 0;

    void StartRemoveTimer();
    void Remove();

protected:
    void Start() override;

private:
    loom::TweenPtr timer_;
};
