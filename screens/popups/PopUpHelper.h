#pragma once

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"

// Makes a popup grow into place each time its object becomes active: from openScale to 1 over
// openSpeed seconds, ease-out back.
class PopUpHelper : public loom::Component {
public:
    loom::Vec3 openScale{0.9f, 0.9f, 0.9f};
    float openSpeed = 0.2f;
    bool withSound = false;  // kept with the popup's settings; the growth plays no sound

protected:
    void OnEnable() override;
};
