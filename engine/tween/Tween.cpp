/*
 * Plays tweens by moving each one to a point in time and applying the value for it. TweenManager
 * hands out frame time, Update adds it to the tween's own time, and Goto finds the cycle, calls
 * ApplyTime and raises the callbacks. A Sequence is itself a tween whose ApplyTime moves its
 * children through their Goto, which is why the manager passes over tweens in a sequence. Goto
 * uses shared_from_this, so a tween must be owned by a shared pointer before it is played.
 */
#include "engine/tween/Tween.h"

#include "engine/render/Presentation.h"

#include <algorithm>
#include <cmath>

namespace loom {

// ---------------------------------------------------------------------------------------------- Tween

Tween::Tween(float duration) : duration_(std::max(0.0f, duration)) {}

Tween& Tween::SetDelay(float seconds) { delay_ = std::max(0.0f, seconds); return *this; }
Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    ease_ = ease;
    overshoot_ = overshootOrAmplitude;
    period_ = period;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    // Any negative count means endless and is stored as -1; 0 becomes 1.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return *this;
}
Tween& Tween::SetUnscaled(bool unscaled) { unscaled_ = unscaled; return *this; }
Tween& Tween::SetId(std::string id) { id_ = std::move(id); return *this; }
Tween& Tween::SetTarget(const void* key, std::function<bool()> alive) {
    targetKey_ = key;
    alive_ = std::move(alive);
    return *this;
}
Tween& Tween::OnStart(Callback callback) { onStart_ = std::move(callback); return *this; }
Tween& Tween::OnUpdate(Callback callback) { onUpdate_ = std::move(callback); return *this; }
Tween& Tween::OnStepComplete(Callback callback) { onStep_ = std::move(callback); return *this; }
Tween& Tween::OnComplete(Callback callback) { onComplete_ = std::move(callback); return *this; }

// Returns -1 for an endless tween. The delay counts once, not per loop: delay 1, duration 2 and 3
// loops give 7.
float Tween::FullDuration() const {
    if (loops_ < 0) return -1;
    return delay_ + duration_ * static_cast<float>(loops_);
}

// Completing comes first, since the callbacks it raises are cleared below. Clearing them also
// releases whatever they captured.
void Tween::Kill(bool complete) {
    if (killed_) return;
    if (complete && !complete_) Complete();
    killed_ = true;
    onStart_ = onUpdate_ = onStep_ = onComplete_ = nullptr;
}

void Tween::Complete() {
    if (killed_ || complete_) return;
    if (!TargetAlive()) { Kill(); return; }
    // The loop count becomes finite so that FullDuration has an end to go to. With delay 1,
    // duration 2 and time 5, t is 4, the cycle is 2, loops_ becomes 3 and the tween ends at 7.
    if (loops_ < 0) {
        // An endless tween ends with the cycle it is in.
        float t = std::max(0.0f, time_ - delay_);
        int cycle = duration_ > 0 ? static_cast<int>(std::floor(t / duration_)) : 0;
        loops_ = cycle + 1;
    }
    // Going through Goto raises the start, step and update callbacks still due, just as playing to
    // the end would. A paused tween can be completed too, because only Update checks paused_.
    Goto(FullDuration());
}

void Tween::Update(float dt) {
    if (killed_ || complete_ || paused_) return;
    Goto(time_ + std::max(0.0f, dt));
}

void Tween::ApplyTime(float cycleTime, int cycle, bool backwards) {
    // A tween without length has no way to travel, so it shows its end value.
    float p = duration_ > 0 ? cycleTime / duration_ : 1.0f;
    // Reversing before easing makes the way back retrace the same curve: with OutQuad, a quarter
    // of the way back p is 0.75 and the eased value 0.9375.
    if (backwards) p = 1 - p;
    Apply(ease_ == Ease::Linear ? p : EvaluateEase(ease_, p, overshoot_, period_), cycle);
}

// started_ stays set, so playing again does not repeat Startup or onStart_. A tween that has not
// started has applied nothing and needs no reset.
void Tween::Rewind() {
    time_ = 0;
    complete_ = false;
    completedLoops_ = 0;
    if (started_) ApplyTime(0, 0, false);
}

void Tween::Finish() {
    complete_ = true;
    // Called through a copy, because the callback may kill this tween, which clears onComplete_
    // while it runs. The other callbacks are copied for the same reason.
    Callback done = onComplete_;
    if (done) done();
}

// Moves to an absolute time, delay included, forwards or backwards. Each callback or apply may
// kill the tween, so killed_ is checked again after each before going on.
void Tween::Goto(float time) {
    if (killed_) return;
    // With the target gone, the tween ends without writing a value or raising onComplete_.
    if (!TargetAlive()) { Kill(); return; }
    auto self = shared_from_this();  // callbacks may drop the last outside reference
    if (complete_) {
        float end = FullDuration();
        if (end >= 0 && time >= end) return;
        complete_ = false;  // a parent sequence moved back
    }
    time_ = std::max(0.0f, time);
    // Startup waits until the delay has passed. A tween that has already started and is moved back
    // into its delay goes on instead and shows its start, since t is clamped to 0 below.
    if (time_ < delay_ && !started_) return;
    if (!started_) {
        started_ = true;
        Startup();
        if (onStart_) { Callback cb = onStart_; cb(); }
        if (killed_) return;
    }
    float t = std::max(0.0f, time_ - delay_);
    int cycle;
    float inCycle;
    bool finished = false;
    // Without length there is nothing to divide by: a finite tween goes to its last cycle and
    // finishes in this call, while an endless one stays in cycle 0.
    if (duration_ <= 0) {
        cycle = loops_ < 0 ? 0 : loops_ - 1;
        inCycle = 0;
        finished = loops_ >= 0;
    } else {
        // With duration 2, 3 loops and no delay, t = 5 gives cycle 2 and inCycle 1. At t = 6 the
        // cycle would be 3, so it is held at 2 with inCycle 2, and the tween is finished.
        cycle = static_cast<int>(std::floor(t / duration_));
        inCycle = t - static_cast<float>(cycle) * duration_;
        if (loops_ >= 0 && cycle >= loops_) {
            cycle = loops_ - 1;
            inCycle = duration_;
            finished = true;
        }
    }
    // Cycles that ended on the way here.
    int ended = finished ? (loops_ < 0 ? cycle : loops_) : cycle;
    // One long step can pass several cycles: with duration 1, going from 0.5 to 2.5 shows the ends
    // of cycles 0 and 1, raises onStep_ for each, and then applies 0.5 in cycle 2.
    while (completedLoops_ < ended) {
        int c = completedLoops_;
        bool back = loopType_ == LoopType::Yoyo && (c % 2 == 1);
        ApplyTime(duration_, c, back);  // every cycle shows its end before the next begins
        if (killed_) return;
        // Counted before the callback, so a callback that moves this tween does not run the same
        // cycle end again.
        ++completedLoops_;
        if (onStep_) { Callback cb = onStep_; cb(); }
        if (killed_) return;
    }
    if (!finished) {
        bool back = loopType_ == LoopType::Yoyo && (cycle % 2 == 1);
        ApplyTime(duration_ <= 0 ? 0 : inCycle, cycle, back);
        if (killed_) return;
    }
    if (onUpdate_) { Callback cb = onUpdate_; cb(); }
    if (killed_) return;
    if (finished) Finish();
}

// ------------------------------------------------------------------------------------------- Sequence

Sequence::Sequence() : Tween(0) { ease_ = Ease::Linear; }

float Sequence::Length(const Tween& tween) {
    float full = tween.FullDuration();
    return full < 0 ? tween.Delay() + tween.Duration() : full;  // an endless tween plays once in a sequence
}

// Called before Length, so an endless child is already cut to one play. Its length is read just
// once, when it is added; delay, loops and the contents of a nested sequence must therefore be set
// beforehand.
void Sequence::Adopt(Tween& tween) {
    tween.parent_ = this;
    if (tween.loops_ < 0) tween.loops_ = 1;
}

// Makes room at the front. The join point moves along, so it still lines up with the same item.
void Sequence::Shift(float seconds) {
    for (auto& item : items_) item.start += seconds;
    lastJoinStart_ += seconds;
}

Sequence& Sequence::Append(Tween& tween) {
    Adopt(tween);
    // Remembers where this tween starts, so that Join can run others beside it. Appending lengths
    // 2 and then joining 3 starts both at 0 and makes the duration 3; the next append starts at 3.
    lastJoinStart_ = duration_;
    items_.push_back({duration_, tween.Ref(), nullptr});
    duration_ += Length(tween);
    return *this;
}

Sequence& Sequence::Prepend(Tween& tween) {
    Adopt(tween);
    float len = Length(tween);
    Shift(len);
    // Added after the shift, so that it stays at 0 itself, and placed first because ApplyTime
    // plays items in list order.
    items_.insert(items_.begin(), Item{0, tween.Ref(), nullptr});
    lastJoinStart_ = 0;
    duration_ += len;
    return *this;
}

Sequence& Sequence::Join(Tween& tween) {
    Adopt(tween);
    items_.push_back({lastJoinStart_, tween.Ref(), nullptr});
    duration_ = std::max(duration_, lastJoinStart_ + Length(tween));
    return *this;
}

Sequence& Sequence::Insert(float atTime, Tween& tween) {
    Adopt(tween);
    atTime = std::max(0.0f, atTime);
    // The join point is left alone: a later Join lines up with the last appended or prepended
    // tween, not with this one.
    items_.push_back({atTime, tween.Ref(), nullptr});
    duration_ = std::max(duration_, atTime + Length(tween));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // A gap needs no item, only a later end. The join point does not move either.
    duration_ += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    seconds = std::max(0.0f, seconds);
    Shift(seconds);
    duration_ += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) { return InsertCallback(duration_, std::move(callback)); }

Sequence& Sequence::InsertCallback(float atTime, Callback callback) {
    atTime = std::max(0.0f, atTime);
    items_.push_back({atTime, nullptr, std::move(callback)});
    duration_ = std::max(duration_, atTime);
    return *this;
}

void Sequence::Rewind() {
    // Last to first, so that when several children write the same property, the start value of the
    // earliest one is left standing.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->tween && it->tween->HasStarted()) it->tween->Rewind();
    lastTime_ = -1;
    lastCycle_ = 0;
    Tween::Rewind();
}

void Sequence::ApplyTime(float cycleTime, int cycle, bool backwards) {
    // On the way back, 1 second into a cycle of length 4 is sequence time 3.
    float t = backwards ? duration_ - cycleTime : cycleTime;
    if (ease_ != Ease::Linear && duration_ > 0)
        t = EvaluateEase(ease_, t / duration_, overshoot_, period_) * duration_;
    auto self = shared_from_this();
    // Yoyo needs no reset, since its time turns round at the ends instead of jumping.
    if (cycle != lastCycle_ && loopType_ != LoopType::Yoyo) {
        // A new cycle starts from the beginning: children go back to their start values, callbacks rearm.
        for (auto it = items_.rbegin(); it != items_.rend(); ++it)
            if (it->tween && it->tween->HasStarted()) it->tween->Rewind();
        // -1 lies before time 0, so a callback placed at 0 counts as crossed again.
        lastTime_ = -1;
    }
    lastCycle_ = cycle;
    // Forwards, items run in list order, so a later one has the last word on a shared property;
    // backwards, the order is reversed to undo them.
    if (t >= lastTime_) {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            Item item = items_[i];  // a callback may append to this sequence
            if (item.callback) {
                // The start of the range is excluded and the end included, so neighbouring steps
                // do not both fire. With start 2, the step from 1 to 2 runs the callback and the
                // step from 2 to 3 does not.
                bool crossed = item.start > lastTime_ && item.start <= t;
                if (crossed) item.callback();
            } else if (item.tween && !item.tween->IsKilled()) {
                // The child's time counts from its own start and includes its own delay. Once
                // complete, its Goto returns early for later times.
                if (t >= item.start || item.tween->HasStarted()) item.tween->Goto(t - item.start);
            }
            if (IsKilled()) return;
        }
    } else {
        for (std::size_t i = items_.size(); i-- > 0;) {
            Item item = items_[i];
            // A child that has not started has nothing to undo. Callbacks do not run backwards,
            // but become due again once time has moved back before them.
            if (item.tween && !item.tween->IsKilled() && item.tween->HasStarted())
                item.tween->Goto(std::max(0.0f, t - item.start));
            if (IsKilled()) return;
        }
    }
    lastTime_ = t;
}

// ------------------------------------------------------------------------------------------- Manager

TweenManager& TweenManager::Shared() {
    static TweenManager manager;
    return manager;
}

void TweenManager::Add(TweenPtr tween) {
    if (tween) tweens_.push_back(std::move(tween));
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
    std::size_t count = tweens_.size();  // tweens added while updating first run next frame
    for (std::size_t i = 0; i < count; ++i) {
        TweenPtr t = tweens_[i];
        // Children get their time from their sequence; updating them here as well would advance
        // them twice.
        if (t->InSequence() || !t->IsActive()) continue;
        t->Update(t->IsUnscaled() ? unscaledDt : scaledDt);
    }
    // The helpers register a tween before it can be added to a sequence, so the manager's entry
    // for it is dropped here while the sequence's item keeps it alive.
    std::erase_if(tweens_, [](const TweenPtr& t) { return t->InSequence() || !t->IsActive(); });
}

int TweenManager::KillTweensOf(const void* targetKey, bool complete) {
    // Otherwise a null key would match tweens whose key is null.
    if (!targetKey) return 0;
    int n = 0;
    // Killing with complete runs callbacks that may add tweens and move the vector's storage, so
    // the loop walks a copy. Tweens added meanwhile are not killed.
    std::vector<TweenPtr> snapshot = tweens_;
    for (auto& t : snapshot) {
        if (t->TargetKey() == targetKey && t->IsActive() && !t->InSequence()) {
            t->Kill(complete);
            ++n;
        }
    }
    return n;
}

int TweenManager::KillById(const std::string& id, bool complete) {
    int n = 0;
    std::vector<TweenPtr> snapshot = tweens_;
    for (auto& t : snapshot) {
        if (t->Id() == id && t->IsActive() && !t->InSequence()) {
            t->Kill(complete);
            ++n;
        }
    }
    return n;
}

void TweenManager::KillAll(bool complete) {
    // Walks a copy for the same reason as KillTweensOf.
    std::vector<TweenPtr> snapshot = tweens_;
    for (auto& t : snapshot)
        if (!t->InSequence()) t->Kill(complete);
    tweens_.clear();
}

bool TweenManager::IsTweening(const void* targetKey) const {
    for (auto& t : tweens_)
        if (t->TargetKey() == targetKey && t->IsActive() && !t->InSequence()) return true;
    return false;
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (auto& t : tweens_)
        if (t->IsActive() && !t->InSequence()) ++n;
    return n;
}

// Unlike KillAll, this only lets go of the tweens: none is marked killed and no callback runs.
void TweenManager::Clear() { tweens_.clear(); }

// ------------------------------------------------------------------------------------------- helpers

namespace Tweens {

void Register(TweenPtr tween) {
    Presentation::EnsureInstalled();
    TweenManager::Shared().Add(std::move(tween));
}

Tweener<float>& Value(float from, float to, float duration, std::function<void(float)> onValue) {
    auto t = std::make_shared<Tweener<float>>([from] { return from; },
                                              [cb = std::move(onValue)](const float& v) { if (cb) cb(v); },
                                              to, duration);
    t->From(from);
    Register(t);
    // The reference outlives t because the manager now shares ownership, but it lasts only as long
    // as some owner keeps the tween. The other helpers return theirs on the same terms.
    return *t;
}

FunctionTween& Custom(FunctionTween::StartFn start, FunctionTween::ApplyFn apply, float duration) {
    auto t = std::make_shared<FunctionTween>(std::move(start), std::move(apply), duration);
    Register(t);
    return *t;
}

Sequence& NewSequence() {
    auto s = std::make_shared<Sequence>();
    Register(s);
    return *s;
}

Tween& DelayedCall(float delay, Tween::Callback callback, bool unscaled) {
    // With no length and nothing to apply, only the delay counts: Goto returns early until time
    // reaches it, then finishes in that same call and raises the callback. With a delay of 0 this
    // happens at the next update, not inside DelayedCall.
    auto t = std::make_shared<FunctionTween>(nullptr, nullptr, 0.0f);
    t->SetDelay(delay).SetUnscaled(unscaled).OnComplete(std::move(callback));
    Register(t);
    return *t;
}

}  // namespace Tweens

}  // namespace loom
