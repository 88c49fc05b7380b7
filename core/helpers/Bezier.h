#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace Modules::General {

// Bezier points and polylines of 3D points. Every curve of n points leaves the start point out and ends
// at the end point (t = 1); n = 0 gives no points.
struct Bezier {
    static loom::Vec3 GetLinearPoint(loom::Vec3 start, loom::Vec3 end, float t);
    static loom::Vec3 GetQuadraticPoint(loom::Vec3 start, loom::Vec3 end, loom::Vec3 pivot, float t);
    static loom::Vec3 GetCubicPoint(loom::Vec3 start, loom::Vec3 end, loom::Vec3 pivot1, loom::Vec3 pivot2, float t);

    static std::vector<loom::Vec3> GetLinearCurve(loom::Vec3 start, loom::Vec3 end, int pointsCount);
    static std::vector<loom::Vec3> GetQuadraticCurve(loom::Vec3 start, loom::Vec3 end, loom::Vec3 pivot, int pointsCount);
    // The pivot sits beside the midpoint in the x-y plane, curviness times half the start-end distance
    // away (positive: below the line for a start left of the end). Straight when curviness is 0, or
    // when start and end meet in the x-y plane (no side to bend to).
    static std::vector<loom::Vec3> GetQuadraticCurve(loom::Vec3 start, loom::Vec3 end, float curviness, int pointsCount);
    // The quadratic curve of pivot1 when the two pivots are equal.
    static std::vector<loom::Vec3> GetCubicCurve(loom::Vec3 start, loom::Vec3 end, loom::Vec3 pivot1, loom::Vec3 pivot2,
                                                 int pointsCount);
};

}  // namespace Modules::General
