/*
 * Keeps colour keys and alpha keys in two separate lists sorted by time, and blends each on its
 * own when evaluated. Evaluate depends on that order, so whatever adds a key must sort again.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace loom {

// Replaces all earlier keys. The alphas get keys of their own because Evaluate does not use the
// alpha inside a colour key.
void Gradient::SetTwo(Color start, Color end) {
    colors_ = {{0, start}, {1, end}};
    alphas_ = {{0, start.a}, {1, end.a}};
}

Gradient& Gradient::AddColor(float time, Color c) {
    colors_.emplace_back(Clamp01(time), c);
    // std::sort promises no order between equal times, so two keys at the same time do not make a
    // dependable hard step.
    std::sort(colors_.begin(), colors_.end(), [](auto& a, auto& b) { return a.first < b.first; });
    return *this;
}

Gradient& Gradient::AddAlpha(float time, float alpha) {
    alphas_.emplace_back(Clamp01(time), alpha);
    std::sort(alphas_.begin(), alphas_.end(), [](auto& a, auto& b) { return a.first < b.first; });
    return *this;
}

Color Gradient::Evaluate(float t) const {
    t = Clamp01(t);
    Color c = Color::White();
    if (!colors_.empty()) {
        // Outside the keys the nearest end colour holds; a single key therefore gives one flat
        // colour.
        if (t <= colors_.front().first) c = colors_.front().second;
        else if (t >= colors_.back().first) c = colors_.back().second;
        else
            for (std::size_t i = 1; i < colors_.size(); ++i)
                if (t <= colors_[i].first) {
                    // The first key at or after t closes the segment. With keys at 0.2 and 0.6 and
                    // t = 0.3, the blend is 0.1 / 0.4 = 0.25 of the way to the second.
                    float span = colors_[i].first - colors_[i - 1].first;
                    c = Color::Lerp(colors_[i - 1].second, colors_[i].second, span > 0 ? (t - colors_[i - 1].first) / span : 1);
                    break;
                }
    }
    // With no alpha keys the result is opaque, even if colours given to AddColor were translucent.
    float a = 1;
    if (!alphas_.empty()) {
        if (t <= alphas_.front().first) a = alphas_.front().second;
        else if (t >= alphas_.back().first) a = alphas_.back().second;
        else
            for (std::size_t i = 1; i < alphas_.size(); ++i)
                if (t <= alphas_[i].first) {
                    float span = alphas_[i].first - alphas_[i - 1].first;
                    a = Lerp(alphas_[i - 1].second, alphas_[i].second, span > 0 ? (t - alphas_[i - 1].first) / span : 1);
                    break;
                }
    }
    return {c.r, c.g, c.b, a};
}

}  // namespace loom
