#pragma once

#include <vector>

namespace Modules::General {

// Real roots of a x^3 + b x^2 + c x + d = 0 in single precision (a must not be 0): three roots when
// there are three distinct real ones, else one (two when the second is a double root found exactly).
struct CubicFunction {
    static std::vector<float> Solutions(float a, float b, float c, float d);
};

// The four roots of the monic quartic x^4 + b x^3 + c x^2 + d x + e = 0 in single precision (a is not
// read); a root that is not real comes out as not-a-number.
struct QuadraticFunction {
    static std::vector<float> Solutions(float a, float b, float c, float d, float e);
};

}  // namespace Modules::General
