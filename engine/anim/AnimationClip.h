#pragma once

// Animation clips: keyframed properties over time plus named events, standing in for skeletal animation
// ("open_button", "close_button", a pencil's "Draw"). A clip only holds data; a ClipPlayer plays it on an
// object, and an Animator picks clips by state.

#include "engine/tween/Ease.h"

#include <memory>
#include <string>
#include <vector>

namespace loom {

struct Keyframe {
    float time = 0;
    float value = 0;
    Ease easeToNext = Ease::InOutSine;  // curve from this key to the next
};

class AnimationCurve {
public:
    AnimationCurve& Add(float time, float value, Ease easeToNext = Ease::InOutSine);
    // Holds the first value before the first key and the last after the last key.
    float Evaluate(float time) const;
    float Duration() const { return keys_.empty() ? 0 : keys_.back().time; }
    bool Empty() const { return keys_.empty(); }
    const std::vector<Keyframe>& Keys() const { return keys_; }

private:
    std::vector<Keyframe> keys_;  // sorted by time
};

struct ClipEvent {
    float time = 0;
    std::string name;
};

// Property names a ClipPlayer understands on its object (or on a descendant as "Child/Path:property"):
//   "x", "y" (local position), "rotation" (z degrees), "scale", "scaleX", "scaleY",
//   "alpha" (every graphic of the object), "fill" (image fill amount), and any name bound with
//   ClipPlayer::Bind.
class AnimationClip {
public:
    struct Track {
        std::string property;
        AnimationCurve curve;
    };

    explicit AnimationClip(std::string name = "clip", float length = 0) : name_(std::move(name)), length_(length) {}
    static std::shared_ptr<AnimationClip> Create(std::string name, float length = 0) {
        return std::make_shared<AnimationClip>(std::move(name), length);
    }

    const std::string& Name() const { return name_; }
    // The set length, or the last key or event when none was set.
    float Length() const;
    AnimationClip& SetLength(float seconds) { length_ = seconds; return *this; }

    AnimationClip& Key(const std::string& property, float time, float value, Ease easeToNext = Ease::InOutSine);
    AnimationClip& Event(float time, std::string name);
    AnimationCurve* Curve(const std::string& property);

    const std::vector<Track>& Tracks() const { return tracks_; }
    const std::vector<ClipEvent>& Events() const { return events_; }
    // Events whose time lies in (from, to], in time order; from < 0 includes an event at 0.
    std::vector<const ClipEvent*> EventsBetween(float from, float to) const;

private:
    std::string name_;
    float length_;
    std::vector<Track> tracks_;
    std::vector<ClipEvent> events_;  // sorted by time
};
using AnimationClipPtr = std::shared_ptr<AnimationClip>;

}  // namespace loom
