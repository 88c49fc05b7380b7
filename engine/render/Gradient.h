#pragma once

// A colour gradient over [0, 1]: colour keys and alpha keys, linear between keys.

#include "engine/math/Math.h"

#include <vector>

namespace loom {

class Gradient {
public:
    Gradient() = default;
    Gradient(Color start, Color end) { SetTwo(start, end); }
    void SetTwo(Color start, Color end);
    Gradient& AddColor(float time, Color c);
    Gradient& AddAlpha(float time, float alpha);
    Color Evaluate(float t) const;

private:
    std::vector<std::pair<float, Color>> colors_;
    std::vector<std::pair<float, float>> alphas_;
};

}  // namespace loom
