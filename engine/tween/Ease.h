#pragma once

// Easing curves: map a progress in [0, 1] to an eased progress (0 -> 0, 1 -> 1; back and elastic overshoot).

namespace loom {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// Default overshoot of the back curves.
constexpr float kBackOvershoot = 1.70158f;
// Default period of the elastic curves, as a fraction of the tween's duration.
constexpr float kElasticPeriod = 0.3f;

// Evaluates `ease` at progress t (clamped to [0, 1]).
// `overshootOrAmplitude`: the back curves' overshoot, or the elastic curves' amplitude (below 1 counts as 1).
// `period`: the elastic curves' period as a fraction of the duration (0 or less: kElasticPeriod).
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude = kBackOvershoot, float period = 0);

// The name of a curve ("OutBack") and back; unknown names give Linear.
const char* EaseName(Ease ease);
Ease EaseFromName(const char* name);

}  // namespace loom
