/*
 * Finds roots of cubic and quartic equations in closed form. The cubic solver normalises by the
 * leading coefficient, then takes a trigonometric path for three distinct real roots and a
 * cube-root path otherwise. The quartic solver calls it on a helper cubic and reads the first
 * root, so the cubic solver must return at least one root and its order matters.
 */
#include "core/helpers/CubicFunction.h"

#include <cmath>

namespace Modules::General {

namespace {

// Single-precision maths done the engine's way: in double, rounded to float once.
float Sqrt(float v) { return static_cast<float>(std::sqrt(static_cast<double>(v))); }
float Cos(float v) { return static_cast<float>(std::cos(static_cast<double>(v))); }
float Acos(float v) { return static_cast<float>(std::acos(static_cast<double>(v))); }
float Pow(float v, float p) { return static_cast<float>(std::pow(static_cast<double>(v), static_cast<double>(p))); }

constexpr float kTwoThirdsPi = 2.0943952f;

}  // namespace

std::vector<float> CubicFunction::Solutions(float a, float b, float c, float d) {
    const float A = b / a;
    const float B = c / a;
    const float C = d / a;
    const float Q = (A * A - 3.0f * B) / 9.0f;
    const float R = (2.0f * A * A * A - 9.0f * A * B + 27.0f * C) / 54.0f;
    const float R2 = R * R;
    const float Q3 = Q * Q * Q;
    const float shift = A / 3.0f;
    // Q is positive here, since Q3 exceeds a square, so the root and the division below are valid.
    // For x^3 - 6x^2 + 11x - 6, Q = 1/3 and R = 0, and the roots come out as 1, 3, 2: the smallest
    // first, but not sorted.
    if (R2 < Q3) {
        const float theta = Acos(R / Sqrt(Q3)) / 3.0f;
        const float k = -2.0f * Sqrt(Q);
        return {k * Cos(theta) - shift, k * Cos(theta + kTwoThirdsPi) - shift, k * Cos(theta - kTwoThirdsPi) - shift};
    }
    // Adding magnitudes and setting the sign afterwards avoids cancellation and keeps the base of
    // Pow from going negative, which would give not-a-number.
    float S = Pow(std::fabs(R) + Sqrt(R2 - Q3), 0.33333334f);
    if (R >= 0.0f) S = -S;
    // S is 0 for a triple root: (x - 1)^3 has Q = R = 0, leaving the single root -shift = 1.
    const float T = S == 0.0f ? 0.0f : Q / S;
    std::vector<float> roots{S + T - shift};
    if (S > 0.0f && S == T) roots.push_back(-S - shift);
    return roots;
}

std::vector<float> QuadraticFunction::Solutions(float /*a*/, float b, float c, float d, float e) {
    const float q = b * b * b / 8.0f - b * c / 2.0f + d;
    if (q != 0.0f) {
        // With a root y of this resolvent cubic the quartic splits into two quadratics, whose root
        // sums are half + s and half - s. In exact arithmetic a nonzero q also keeps s from being
        // 0, which the divisions by s rely on.
        const float y = CubicFunction::Solutions(1.0f, -c, b * d - 4.0f * e, -(d * d + (b * b - 4.0f * c) * e)).front();
        const float s = Sqrt(b * b / 4.0f - c + y);
        const float u = b * b / 2.0f - c - y;
        const float half = -b / 2.0f;
        const float minus = Sqrt(u - 2.0f * q / s);
        const float plus = Sqrt(u + 2.0f * q / s);
        return {(half + s + minus) / 2.0f, (half + s - minus) / 2.0f, (half - s + plus) / 2.0f, (half - s - plus) / 2.0f};
    }
    const float D = Sqrt(c * c - 4.0f * e);
    const float r1 = Sqrt((D - c) / 2.0f);
    const float r2 = Sqrt((-c - D) / 2.0f);
    return {r1, -r1, r2, -r2};
}

}  // namespace Modules::General
