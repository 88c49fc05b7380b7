#pragma once

// Tweens: values animated over time with a delay, an easing curve, loops and callbacks; sequences of tweens
// on a timeline; one manager that advances every running tween once per frame on scaled or unscaled time.
//
// A tween may name a target (any key plus an "is it still alive" test, usually a handle): when the target is
// gone the tween dies silently. A killed tween never calls back.

#include "engine/math/Math.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace loom {

enum class LoopType {
    Restart,      // every cycle runs from the start value to the end value
    Yoyo,         // odd cycles run backwards
    Incremental,  // every cycle continues from where the last one ended
};

class Tween;
class Sequence;
using TweenPtr = std::shared_ptr<Tween>;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;

    explicit Tween(float duration = 0);
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings. Each returns the tween itself so that they chain.
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease, float overshootOrAmplitude = kBackOvershoot, float period = 0);
    // loops: number of cycles (1 = play once); -1 loops without end.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Unscaled tweens advance on real frame time, unaffected by the time scale.
    Tween& SetUnscaled(bool unscaled = true);
    Tween& SetId(std::string id);
    // The object the tween animates: `key` identifies it for KillTweensOf; `alive` tells whether it still exists.
    Tween& SetTarget(const void* key, std::function<bool()> alive = {});
    Tween& OnStart(Callback callback);
    Tween& OnUpdate(Callback callback);
    Tween& OnStepComplete(Callback callback);
    Tween& OnComplete(Callback callback);
    // A shared reference for keeping the tween (to kill, complete or pause it later).
    TweenPtr Ref() { return shared_from_this(); }

    // Control.
    void Kill(bool complete = false);  // complete: jump to the end first and call back as completing
    void Complete();                   // jumps to the end (an endless tween: the end of its current cycle)
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }
    void TogglePause() { paused_ = !paused_; }

    // State.
    bool IsActive() const { return !killed_ && !complete_; }
    bool IsKilled() const { return killed_; }
    bool IsComplete() const { return complete_; }
    bool IsPlaying() const { return IsActive() && !paused_; }
    bool IsPaused() const { return paused_; }
    bool HasStarted() const { return started_; }
    bool IsUnscaled() const { return unscaled_; }
    float Delay() const { return delay_; }
    float Duration() const { return duration_; }
    int Loops() const { return loops_; }
    int CompletedLoops() const { return completedLoops_; }
    // Delay plus every cycle; endless tweens answer -1.
    float FullDuration() const;
    // Seconds advanced so far, the delay included.
    float Elapsed() const { return time_; }
    const std::string& Id() const { return id_; }
    const void* TargetKey() const { return targetKey_; }
    bool TargetAlive() const { return !alive_ || alive_(); }
    bool InSequence() const { return parent_ != nullptr; }

    // Advances by dt seconds (the manager does this every frame).
    void Update(float dt);
    // Moves to an absolute time since the tween began (its delay included), calling back on the way forward.
    void Goto(float time);

protected:
    // Called once when the delay has passed: capture the start values here.
    virtual void Startup() {}
    // Shows the tween at `eased` progress (0..1 or beyond for overshooting curves) of cycle `cycle`.
    virtual void Apply(float eased, int cycle) = 0;
    // Sequences drive their children by time instead of eased progress.
    virtual void ApplyTime(float cycleTime, int cycle, bool backwards);
    virtual void Rewind();

    float duration_;
    float delay_ = 0;
    Ease ease_ = Ease::OutQuad;
    float overshoot_ = kBackOvershoot;
    float period_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;

private:
    friend class Sequence;
    friend class TweenManager;
    void Finish();

    bool unscaled_ = false;
    bool paused_ = false;
    bool killed_ = false;
    bool complete_ = false;
    bool started_ = false;
    float time_ = 0;
    int completedLoops_ = 0;
    std::string id_;
    const void* targetKey_ = nullptr;
    std::function<bool()> alive_;
    Callback onStart_, onUpdate_, onStep_, onComplete_;
    Sequence* parent_ = nullptr;
};

// A tween of one typed value between a start and an end through a getter and a setter.
template <class T>
class Tweener : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    Tweener(Getter getter, Setter setter, T end, float duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end), endValue_(end) {}

    // Starts from `value` instead of the value read when the delay has passed.
    Tweener& From(T value) { from_ = value; fromSet_ = true; return *this; }
    // The end value is an offset from the start value.
    Tweener& SetRelative(bool relative = true) { relative_ = relative; return *this; }
    const T& StartValue() const { return from_; }
    const T& EndValue() const { return end_; }

protected:
    void Startup() override {
        if (!fromSet_) from_ = getter_();
        end_ = relative_ ? from_ + endValue_ : endValue_;
    }
    void Apply(float e, int cycle) override {
        T delta = end_ - from_;
        T value = from_ + delta * e;
        if (loopType_ == LoopType::Incremental) value = value + delta * static_cast<float>(cycle);
        setter_(value);
    }

private:
    Getter getter_;
    Setter setter_;
    T from_{};
    T end_;
    T endValue_;
    bool fromSet_ = false;
    bool relative_ = false;
};

// A tween whose look is computed by a function of the eased progress (paths, jumps, punches, delayed calls).
class FunctionTween : public Tween {
public:
    using StartFn = std::function<void()>;
    using ApplyFn = std::function<void(float eased, int cycle)>;
    FunctionTween(StartFn start, ApplyFn apply, float duration)
        : Tween(duration), start_(std::move(start)), apply_(std::move(apply)) {}

protected:
    void Startup() override { if (start_) start_(); }
    void Apply(float e, int cycle) override { if (apply_) apply_(e, cycle); }

private:
    StartFn start_;
    ApplyFn apply_;
};

// Tweens, intervals and callbacks placed on one timeline. Tweens put in a sequence leave the manager:
// the sequence drives them. A sequence's own ease defaults to linear.
class Sequence : public Tween {
public:
    Sequence();

    Sequence& Append(Tween& tween);
    Sequence& Prepend(Tween& tween);
    Sequence& Join(Tween& tween);  // at the start time of the last appended or joined tween
    Sequence& Insert(float atTime, Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Callback callback);
    Sequence& InsertCallback(float atTime, Callback callback);

protected:
    void Apply(float, int) override {}
    void ApplyTime(float cycleTime, int cycle, bool backwards) override;
    void Rewind() override;

private:
    struct Item {
        float start = 0;
        TweenPtr tween;
        Callback callback;
    };
    void Adopt(Tween& tween);
    static float Length(const Tween& tween);
    void Shift(float seconds);

    std::vector<Item> items_;
    float lastJoinStart_ = 0;
    float lastTime_ = -1;
    int lastCycle_ = 0;
};

// Owns and advances every free-standing tween.
class TweenManager {
public:
    static TweenManager& Shared();

    // Takes a new tween; it first advances on the next Update.
    void Add(TweenPtr tween);
    void Update(float scaledDt, float unscaledDt);

    // Kill or complete every running tween of a target key or with an id; the answers count them.
    int KillTweensOf(const void* targetKey, bool complete = false);
    int KillById(const std::string& id, bool complete = false);
    int CompleteTweensOf(const void* targetKey) { return KillTweensOf(targetKey, true); }
    void KillAll(bool complete = false);
    bool IsTweening(const void* targetKey) const;
    int ActiveCount() const;
    void Clear();

private:
    std::vector<TweenPtr> tweens_;
};

// Creation helpers over the shared manager. Tweens made while an engine runs die with that engine.
namespace Tweens {

// Hands a new tween to the manager (and ties it to the current engine's life).
void Register(TweenPtr tween);

template <class T>
Tweener<T>& To(typename Tweener<T>::Getter getter, typename Tweener<T>::Setter setter, T end, float duration) {
    auto t = std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), end, duration);
    Register(t);
    return *t;
}
// A float from `from` to `to` handed to `onValue` (counting labels and such).
Tweener<float>& Value(float from, float to, float duration, std::function<void(float)> onValue);
FunctionTween& Custom(FunctionTween::StartFn start, FunctionTween::ApplyFn apply, float duration);
Sequence& NewSequence();
// Runs `callback` after `delay` seconds (scaled unless `unscaled`).
Tween& DelayedCall(float delay, Tween::Callback callback, bool unscaled = false);

inline int KillTweensOf(const void* key, bool complete = false) { return TweenManager::Shared().KillTweensOf(key, complete); }
inline int Kill(const std::string& id, bool complete = false) { return TweenManager::Shared().KillById(id, complete); }

}  // namespace Tweens

}  // namespace loom
