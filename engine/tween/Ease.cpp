/*
 * Computes easing curves with one closed formula per curve and converts curves to and from their
 * names. EvaluateEase settles both ends first, so the formulas only deal with progress between 0
 * and 1. Bounce and elastic are written once in their out form; the in form is that curve
 * mirrored, and the in-out form joins a half-size copy of each.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <cstring>

namespace loom {
namespace {

constexpr float kPiF = 3.14159265358979323846f;

float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic out: a damped sine that settles at 1. Amplitude a (>= 1) and period p (fraction of the duration).
float OutElastic(float t, float a, float p) {
    // Exact ends matter here too: the damped sine has not fully died out at 1, and InOutElastic
    // passes 0 at its midpoint.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    float s;
    // s shifts the sine so that the curve starts at 0: sin(-s * 2pi / p) is -1/a, which cancels
    // the added 1. An amplitude below 1 would put asin out of its domain, so it becomes 1, where s
    // is p / 4, or 0.075 for a period of 0.3.
    if (a < 1) { a = 1; s = p / 4; } else { s = p / (2 * kPiF) * std::asin(1 / a); }
    return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPiF) / p) + 1;
}

// Indexed by the value of Ease, so the order must match the enum exactly.
const char* const kNames[] = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};

}  // namespace

float EvaluateEase(Ease ease, float t, float o, float p) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // The elastic formula divides by the period, so zero must not reach it.
    if (p <= 0) p = kElasticPeriod;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPiF / 2);
        case Ease::OutSine: return std::sin(t * kPiF / 2);
        case Ease::InOutSine: return -(std::cos(kPiF * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        // The first half is the in curve at half size and the second half is its mirror image: t =
        // 0.25 gives 0.125 and t = 0.75 gives 0.875. The other power curves follow the same
        // pattern.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
        case Ease::InOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
        case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
        // The subtracted square pulls the curve below 0 early on: with o = 1.70158, t = 0.5 gives
        // about -0.088. An o of 0 leaves a plain cubic.
        case Ease::InBack: return (o + 1) * t * t * t - o * t * t;
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + (o + 1) * u * u * u + o * u * u;
        }
        case Ease::InOutBack: {
            float s = o * 1.525f;
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((s + 1) * 2 * t - s)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((s + 1) * (t * 2 - 2) + s) + 2) / 2;
        }
        case Ease::InElastic: return 1 - OutElastic(1 - t, o, p);
        case Ease::OutElastic: return OutElastic(t, o, p);
        case Ease::InOutElastic:
            return t < 0.5f ? (1 - OutElastic(1 - 2 * t, o, p)) / 2 : (1 + OutElastic(2 * t - 1, o, p)) / 2;
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only for a value outside the enum, which then plays as linear.
    return t;
}

const char* EaseName(Ease ease) {
    // The unsigned cast turns a negative value into a huge one, so a single comparison rejects
    // both sides.
    auto i = static_cast<unsigned>(ease);
    return i < sizeof(kNames) / sizeof(kNames[0]) ? kNames[i] : "Linear";
}

Ease EaseFromName(const char* name) {
    // Matching is case-sensitive, and a null name matches nothing.
    for (unsigned i = 0; i < sizeof(kNames) / sizeof(kNames[0]); ++i)
        if (name && std::strcmp(name, kNames[i]) == 0) return static_cast<Ease>(i);
    return Ease::Linear;
}

}  // namespace loom
