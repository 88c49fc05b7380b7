#pragma once

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

// One segment of the selection trail, from its object's position to an end point, drawn with dots
// taken from the trail's pool.
class GooLineController : public loom::Component {
public:
    loom::Color color;
    loom::Handle<loom::SceneObject> gooPool;
    loom::Vec3 endPos;
    float lastStartSize = 1;
    float lastEndSize = 1;
    float lastDistance = -1;

    loom::Vec3 Origin() const;
    // Draws the segment to `end`; `distance` is the measured length (-1: measure it).
    void DrawLine(loom::Vec3 end, float startSize, float endSize, float distance);
    // Returns every dot to the pool.
    void FullClear();
};
