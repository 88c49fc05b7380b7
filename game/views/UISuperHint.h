#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"

namespace loom {
class ParticleSystem;
class ShapeRenderer;
}  // namespace loom

// One flying super-hint marker: a disc with a particle trail that travels from the super-hint button
// to a picked cell, bursts there and removes itself.
class UISuperHint : public loom::Component {
public:
    float _flyTime = 1;
    loom::Vec3 _startScale{1, 1, 1};

    // Flies along `path` (a Catmull-Rom curve) over `time` seconds after `delay`, easing in-sine.
    void FlyHint(const std::vector<loom::Vec3>& path, float time, float delay);

    loom::ShapeRenderer* Circle() const { return circle_; }
    loom::ParticleSystem* Parts() const { return parts_; }
    loom::ParticleSystem* PartsTrail() const { return partsTrail_; }

protected:
    void Awake() override;

private:
    loom::ShapeRenderer* circle_ = nullptr;
    loom::ParticleSystem* parts_ = nullptr;
    loom::ParticleSystem* partsTrail_ = nullptr;
};
