#pragma once

// A 2D affine transform (drawing space): p' = (a c) p + (tx)
//                              (b d)     (ty)

#include "engine/math/Math.h"

#include <cmath>

namespace loom {

struct Mat2x3 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr Mat2x3 operator*(const Mat2x3& o) const {  // this after o
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr float Determinant() const { return a * d - b * c; }
    // The mean length scale (square root of the area scale).
    float UniformScale() const { return std::sqrt(std::fabs(Determinant())); }
    Mat2x3 Inverse() const {
        float det = Determinant();
        if (std::fabs(det) < 1e-20f) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    static constexpr Mat2x3 Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Mat2x3 Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Mat2x3 Rotate(float degrees) {
        float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // Translate * Rotate * Scale.
    static Mat2x3 TRS(Vec2 t, float degrees, Vec2 s) {
        float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
};

}  // namespace loom
