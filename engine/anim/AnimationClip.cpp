/*
 * Holds clip data in sorted order, so that sampling can binary-search the keys and events come
 * back in time order. Curve creates a track on first use, and Key relies on that to build clips by
 * property name. Length trusts a positive set length and otherwise takes the latest key or event.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace loom {

AnimationCurve& AnimationCurve::Add(float time, float value, Ease easeToNext) {
    Keyframe k{time, value, easeToNext};
    // Inserting after equal times keeps two keys at one time in the order added, which makes a
    // jump in value.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& kf) { return t < kf.time; });
    keys_.insert(it, k);
    return *this;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The returns above leave a time strictly between first and last key, so both neighbours
    // exist. Keys (0, 10) and (2, 20) at time 0.5 give p = 0.25.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& kf) { return t < kf.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float span = b.time - a.time;
    float p = span > 0 ? (time - a.time) / span : 1;
    return a.value + (b.value - a.value) * EvaluateEase(a.easeToNext, p);
}

float AnimationClip::Length() const {
    if (length_ > 0) return length_;
    float l = 0;
    for (const auto& t : tracks_) l = std::max(l, t.curve.Duration());
    for (const auto& e : events_) l = std::max(l, e.time);
    return l;
}

AnimationClip& AnimationClip::Key(const std::string& property, float time, float value, Ease easeToNext) {
    Curve(property)->Add(time, value, easeToNext);
    return *this;
}

AnimationCurve* AnimationClip::Curve(const std::string& property) {
    for (auto& t : tracks_)
        if (t.property == property) return &t.curve;
    // Growing tracks_ can move its elements, so a pointer returned earlier may dangle once a new
    // property is added.
    tracks_.push_back({property, {}});
    return &tracks_.back().curve;
}

AnimationClip& AnimationClip::Event(float time, std::string name) {
    ClipEvent e{time, std::move(name)};
    auto it = std::upper_bound(events_.begin(), events_.end(), time, [](float t, const ClipEvent& ev) { return t < ev.time; });
    events_.insert(it, std::move(e));
    return *this;
}

std::vector<const ClipEvent*> AnimationClip::EventsBetween(float from, float to) const {
    std::vector<const ClipEvent*> out;
    for (const auto& e : events_)
        if (e.time > from && e.time <= to) out.push_back(&e);
    return out;
}

}  // namespace loom
