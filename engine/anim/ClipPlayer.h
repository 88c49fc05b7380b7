#pragma once

// Plays animation clips on its object, standing in for skeletal animation: one clip at a time (with a
// queue), once or looping, at a time scale; named events and the end are reported once per pass.
// Track properties (see AnimationClip.h) reach the object and its descendants; Bind adds custom ones.

#include "engine/anim/AnimationClip.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace loom {

class ClipPlayer : public Component {
public:
    void AddClip(AnimationClipPtr clip);
    AnimationClipPtr FindClip(const std::string& name) const;
    float ClipLength(const std::string& name) const;  // 0 when unknown

    // Starts a clip now (an unknown name logs a warning and stops playing). onComplete runs once when a
    // non-looping clip reaches its end (never for a clip replaced or stopped first).
    bool Play(const std::string& name, bool loop = false, float timeScale = 1, std::function<void()> onComplete = {});
    // Plays after the current clip ends (and `delay` more seconds).
    void Queue(const std::string& name, bool loop = false, float delay = 0, float timeScale = 1,
               std::function<void()> onComplete = {});
    void Stop();
    // Shows the first frame of a clip (default: the current one) without playing it.
    void ResetToStart(const std::string& name = {});

    bool IsPlaying() const { return playing_; }
    const std::string& CurrentClip() const { return current_; }
    float CurrentTime() const { return time_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s; }
    bool UnscaledTime() const { return unscaled_; }
    void SetUnscaledTime(bool v) { unscaled_ = v; }

    // Clip events by name; the end of every non-looping clip raises Completed with its name.
    Event<const std::string&>& EventRaised() { return eventRaised_; }
    Event<const std::string&>& Completed() { return completed_; }

    // A custom property: `setter` receives the curve's value.
    void Bind(const std::string& property, std::function<void(float)> setter);

    // Moves time on by dt (done every frame by Update).
    void Advance(float dt);
    // Applies a clip's values at a time.
    void Sample(const AnimationClip& clip, float time);

protected:
    void Update() override;

private:
    struct Pending {
        std::string name;
        bool loop;
        float delay, timeScale;
        std::function<void()> onComplete;
    };
    void Apply(const std::string& property, float value);

    std::map<std::string, AnimationClipPtr> clips_;
    std::map<std::string, std::function<void(float)>> bindings_;
    std::vector<Pending> queue_;
    std::string current_;
    AnimationClipPtr clip_;
    bool playing_ = false, loop_ = false, unscaled_ = false;
    float time_ = 0, timeScale_ = 1, wait_ = 0;
    std::function<void()> onComplete_;
    std::uint64_t generation_ = 0;
    Event<const std::string&> eventRaised_, completed_;
};

}  // namespace loom
