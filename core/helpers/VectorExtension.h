/*
 * Stateless arithmetic on engine vectors passed by value, so the setters and flips change their
 * own copy and return it. In Add and Sub the first operand decides the dimension of the result: a
 * 3D one keeps its z, a 2D one ignores the z of the other.
 */
#pragma once

// Component edits and tolerant comparison of engine vectors; every operation returns a new vector.

#include <cmath>

#include "engine/math/Math.h"

namespace Modules::General {

struct VectorExtension {
    // Drops z, and ToVector3 fills in 0, so a round trip through 2D loses the original depth.
    static loom::Vec2 ToVector2(loom::Vec3 v) { return {v.x, v.y}; }
    static loom::Vec3 ToVector3(loom::Vec2 v) { return {v.x, v.y, 0.0f}; }

    static loom::Vec3 Add(loom::Vec3 v, loom::Vec2 w) { return {v.x + w.x, v.y + w.y, v.z}; }
    static loom::Vec2 Add(loom::Vec2 v, loom::Vec3 w) { return {v.x + w.x, v.y + w.y}; }
    static loom::Vec3 Sub(loom::Vec3 v, loom::Vec2 w) { return {v.x - w.x, v.y - w.y, v.z}; }
    static loom::Vec2 Sub(loom::Vec2 v, loom::Vec3 w) { return {v.x - w.x, v.y - w.y}; }

    static loom::Vec3 Translate(loom::Vec3 v, float dx, float dy, float dz) { return {v.x + dx, v.y + dy, v.z + dz}; }
    static loom::Vec3 Translate(loom::Vec3 v, loom::Vec3 offset) { return v + offset; }
    // A 2D offset leaves z as it was.
    static loom::Vec3 Translate(loom::Vec3 v, loom::Vec2 offset) { return {v.x + offset.x, v.y + offset.y, v.z}; }
    static loom::Vec2 Translate(loom::Vec2 v, float dx, float dy) { return {v.x + dx, v.y + dy}; }
    static loom::Vec2 Translate(loom::Vec2 v, loom::Vec2 offset) { return v + offset; }
    // The 3D vector (x + dx, y + dy, dz).
    static loom::Vec3 Translate(loom::Vec2 v, float dx, float dy, float dz) { return {v.x + dx, v.y + dy, dz}; }

    static loom::Vec3 SetX(loom::Vec3 v, float value) { v.x = value; return v; }
    static loom::Vec3 SetY(loom::Vec3 v, float value) { v.y = value; return v; }
    static loom::Vec3 SetZ(loom::Vec3 v, float value) { v.z = value; return v; }
    static loom::Vec2 SetX(loom::Vec2 v, float value) { v.x = value; return v; }
    static loom::Vec2 SetY(loom::Vec2 v, float value) { v.y = value; return v; }

    static loom::Vec3 FlipX(loom::Vec3 v) { v.x = -v.x; return v; }
    static loom::Vec3 FlipY(loom::Vec3 v) { v.y = -v.y; return v; }
    static loom::Vec3 FlipZ(loom::Vec3 v) { v.z = -v.z; return v; }
    static loom::Vec2 FlipX(loom::Vec2 v) { v.x = -v.x; return v; }
    static loom::Vec2 FlipY(loom::Vec2 v) { v.y = -v.y; return v; }

    // True when every component differs by strictly less than epsilon.
    static bool CompareTo(loom::Vec3 a, loom::Vec3 b, float epsilon) {
        // The test is strict, so an epsilon of 0 makes even identical vectors differ. A NaN
        // component also gives false.
        return std::fabs(a.x - b.x) < epsilon && std::fabs(a.y - b.y) < epsilon && std::fabs(a.z - b.z) < epsilon;
    }
    static bool CompareTo(loom::Vec2 a, loom::Vec2 b, float epsilon) {
        return std::fabs(a.x - b.x) < epsilon && std::fabs(a.y - b.y) < epsilon;
    }

    // Each component on its own: a when below a, else b when above b.
    static loom::Vec3 Clamp(loom::Vec3 v, float a, float b) { return {ClampOne(v.x, a, b), ClampOne(v.y, a, b), ClampOne(v.z, a, b)}; }
    static loom::Vec2 Clamp(loom::Vec2 v, float a, float b) { return {ClampOne(v.x, a, b), ClampOne(v.y, a, b)}; }

    // The engine's vector equality: squared distance below 9.99999944e-11.
    static bool Equal(loom::Vec3 a, loom::Vec3 b) {
        // Works on the squared length, so differences on several axes add up: 0.000009 on one axis
        // gives 8.1e-11 and counts as equal, the same on two axes gives 1.62e-10 and does not.
        const loom::Vec3 d = a - b;
        return d.x * d.x + d.y * d.y + d.z * d.z < 9.99999944e-11f;
    }

private:
    // The lower bound is tested first, which matters when a is above b: with a = 10 and b = 0, 5
    // gives 10 but 15 gives 0. NaN fails both comparisons and comes back unchanged.
    static float ClampOne(float v, float a, float b) { return v < a ? a : (v > b ? b : v); }
};

}  // namespace Modules::General
