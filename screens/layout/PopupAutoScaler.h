#pragma once

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace loom {
class Transform;
}  // namespace loom

// A popup growing into place: on each activation the target starts at _startScaleFrom, grows to
// _startScaleTo over half of _scaleTime and settles at its resting scale (the component's own local
// scale) over the other half.
class PopupAutoScaler : public loom::Component {
public:
    float _startScaleFrom = 0.9f;
    float _startScaleTo = 1.1f;
    float _scaleTime = 0.2f;
    loom::Handle<loom::Transform> _transformToScale;  // its own transform when not set

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    loom::Transform* Target();
    loom::Vec3 _defScale{1, 1, 1};
};
