#pragma once

// What a drawing component needs while a frame is drawn.

#include "engine/math/Mat2x3.h"
#include "engine/runtime/Transform.h"

namespace loom {

class RenderDevice;
class DrawList;

struct RenderContext {
    RenderDevice& device;
    DrawList& list;
    Mat2x3 worldToScreen;      // world (or interface world) to screen pixels, y down
    float pixelsPerUnit = 1;   // screen pixels per world unit
    float alpha = 1;           // inherited fade (canvas groups)
};

inline Mat2x3 ToMat2x3(const Affine2& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

}  // namespace loom
