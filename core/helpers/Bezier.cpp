/*
 * Evaluates linear, quadratic and cubic Bezier points as weighted sums of their control points and
 * samples them into polylines. Each curve function hands its point formula to one sampling helper,
 * which alone chooses the values of t. The curviness overload derives a pivot and continues
 * through the pivot overload; inputs without a usable bend fall back to the straight line.
 */
#include "core/helpers/Bezier.h"

#include <cmath>
#include <limits>

#include "core/helpers/VectorExtension.h"

namespace Modules::General {

namespace {

// t of point i of n: (1 / n) * (i + 1), the last one exactly 1.
float CurveT(int i, int n) { return i + 1 == n ? 1.0f : (1.0f / static_cast<float>(n)) * static_cast<float>(i + 1); }

// Calls point once per t in rising order: n = 4 gives t = 0.25, 0.5, 0.75 and 1. A zero or
// negative n skips the loop and returns an empty list.
template <class F>
std::vector<loom::Vec3> Sample(int n, F point) {
    std::vector<loom::Vec3> result;
    for (int i = 0; i < n; ++i) result.push_back(point(CurveT(i, n)));
    return result;
}

}  // namespace

loom::Vec3 Bezier::GetLinearPoint(loom::Vec3 start, loom::Vec3 end, float t) { return start + (end - start) * t; }

loom::Vec3 Bezier::GetQuadraticPoint(loom::Vec3 start, loom::Vec3 end, loom::Vec3 pivot, float t) {
    const float u = 1.0f - t;
    return start * (u * u) + pivot * (2.0f * u * t) + end * (t * t);
}

loom::Vec3 Bezier::GetCubicPoint(loom::Vec3 start, loom::Vec3 end, loom::Vec3 pivot1, loom::Vec3 pivot2, float t) {
    const float u = 1.0f - t;
    return start * (u * u * u) + pivot1 * (3.0f * u * u * t) + pivot2 * (3.0f * u * t * t) + end * (t * t * t);
}

std::vector<loom::Vec3> Bezier::GetLinearCurve(loom::Vec3 start, loom::Vec3 end, int pointsCount) {
    return Sample(pointsCount, [&](float t) { return GetLinearPoint(start, end, t); });
}

std::vector<loom::Vec3> Bezier::GetQuadraticCurve(loom::Vec3 start, loom::Vec3 end, loom::Vec3 pivot, int pointsCount) {
    return Sample(pointsCount, [&](float t) { return GetQuadraticPoint(start, end, pivot, t); });
}

std::vector<loom::Vec3> Bezier::GetQuadraticCurve(loom::Vec3 start, loom::Vec3 end, float curviness, int pointsCount) {
    // No magnitude lies between 0 and denorm_min, so this holds for a curviness of exactly 0.
    if (std::fabs(curviness) < std::numeric_limits<float>::denorm_min()) return GetLinearCurve(start, end, pointsCount);
    const loom::Vec3 mid = start + (end - start) * 0.5f;
    const float h = loom::Vec3::Distance(start, end) * 0.5f * curviness;
    const loom::Vec2 u{mid.x - end.x, mid.y - end.y};
    const float length = u.Length();
    // Guards the divisions by length below.
    if (length == 0.0f) return GetLinearCurve(start, end, pointsCount);
    // Turns u by 90 degrees and scales it to length h. From (0,0,0) to (4,0,0) with curviness 1:
    // mid = (2,0), h = 2, u = (-2,0), so the pivot is (2,-2,0).
    const loom::Vec3 pivot{mid.x - u.y * h / length, mid.y + u.x * h / length, 0.0f};
    return GetQuadraticCurve(start, end, pivot, pointsCount);
}

std::vector<loom::Vec3> Bezier::GetCubicCurve(loom::Vec3 start, loom::Vec3 end, loom::Vec3 pivot1, loom::Vec3 pivot2,
                                              int pointsCount) {
    if (VectorExtension::Equal(pivot1, pivot2)) return GetQuadraticCurve(start, end, pivot1, pointsCount);
    return Sample(pointsCount, [&](float t) { return GetCubicPoint(start, end, pivot1, pivot2, t); });
}

}  // namespace Modules::General
