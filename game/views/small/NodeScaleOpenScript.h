#pragma once

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"

// Pops its object in whenever it is shown: from openScale to full size with a small overshoot.
class NodeScaleOpenScript : public loom::Component {
public:
    loom::Vec3 openScale{0.9f, 0.9f, 0.9f};
    float openSpeed = 0.2f;  // seconds

protected:
    void OnEnable() override;
};
