#pragma once

#include "engine/runtime/Component.h"

// Turns its object round its z axis at a steady speed of scaled time (loading wheels, rays).
class Spinner : public loom::Component {
public:
    float _rotationSpeed = -150;  // degrees per second; negative turns clockwise

protected:
    void Update() override;
};
