#pragma once

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace loom {
class LineRenderer;
class Transform;
}  // namespace loom

// A smoothed line through given objects: a Catmull-Rom curve in the screen plane through their local
// positions, drawn by the object's line renderer (added when missing).
class PathDrawer : public loom::Component {
public:
    loom::Handle<loom::LineRenderer> _lr;
    int _pathResolution = 10;  // samples per segment

    void DrawSmoothLine(const std::vector<loom::Transform*>& points);

protected:
    void Awake() override;
};
