/*
 * Plays one clip at a time and writes its sampled values to the object, a descendant or a bound
 * setter. Play shows the first pose and raises the events at time 0; Advance then moves time,
 * raises the events crossed, samples, and on completion turns to the queue. Listeners may call
 * Play or Stop from inside these calls. Both raise generation_, and the code after a callback
 * compares it to see whether its own playback is still current.
 */
#include "engine/anim/ClipPlayer.h"

#include "engine/render/PresentationLog.h"
#include "engine/render/Renderers.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace loom {

void ClipPlayer::AddClip(AnimationClipPtr clip) {
    // A clip of the same name is replaced, but one already playing runs on through clip_.
    if (clip) clips_[clip->Name()] = std::move(clip);
}

AnimationClipPtr ClipPlayer::FindClip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

float ClipPlayer::ClipLength(const std::string& name) const {
    auto c = FindClip(name);
    return c ? c->Length() : 0;
}

bool ClipPlayer::Play(const std::string& name, bool loop, float timeScale, std::function<void()> onComplete) {
    // Raised before the lookup, so that even a failed Play ends an Advance in progress.
    ++generation_;
    queue_.clear();
    auto clip = FindClip(name);
    if (!clip) {
        presentation_log::Warning("ClipPlayer: no clip named \"" + name + "\" on " + Owner().Name());
        playing_ = false;
        clip_.reset();
        current_.clear();
        return false;
    }
    clip_ = clip;
    current_ = name;
    loop_ = loop;
    timeScale_ = timeScale;
    time_ = 0;
    wait_ = 0;
    onComplete_ = std::move(onComplete);
    playing_ = true;
    // Sampled before the events, so that their listeners find the object in its first pose.
    Sample(*clip_, 0);
    // Events at time 0 fire at once.
    std::uint64_t gen = generation_;
    for (const auto& e : clip_->Events()) {
        if (e.time > 0) break;
        eventRaised_.Raise(e.name);
        // Still true: this clip did start, even though a listener has replaced or stopped it.
        if (gen != generation_) return true;
    }
    return true;
}

void ClipPlayer::Queue(const std::string& name, bool loop, float delay, float timeScale, std::function<void()> onComplete) {
    if (!playing_) {
        if (delay <= 0) {
            Play(name, loop, timeScale, std::move(onComplete));
            return;
        }
    }
    // The delay counts from the end of the clip before, in unscaled dt. A looping clip of positive
    // length never completes, so entries behind it keep waiting.
    queue_.push_back({name, loop, delay, timeScale, std::move(onComplete)});
}

// Leaves the object in its current pose and drops the completion callback uncalled. clip_ stays
// set, so ResetToStart without a name still works.
void ClipPlayer::Stop() {
    ++generation_;
    playing_ = false;
    queue_.clear();
    onComplete_ = nullptr;
}

void ClipPlayer::ResetToStart(const std::string& name) {
    auto clip = name.empty() ? clip_ : FindClip(name);
    if (clip) Sample(*clip, 0);
}

void ClipPlayer::Bind(const std::string& property, std::function<void(float)> setter) { bindings_[property] = std::move(setter); }

void ClipPlayer::Update() { Advance(unscaled_ ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

void ClipPlayer::Advance(float dt) {
    if (!playing_) {
        if (!queue_.empty()) {
            wait_ += dt;
            if (wait_ >= queue_.front().delay) {
                Pending next = std::move(queue_.front());
                queue_.erase(queue_.begin());
                // Play clears queue_, so the entries behind this one are set aside and put back.
                auto rest = std::move(queue_);
                Play(next.name, next.loop, next.timeScale, std::move(next.onComplete));
                queue_ = std::move(rest);
            }
        }
        return;
    }
    if (!clip_) return;
    std::uint64_t gen = generation_;
    float length = clip_->Length();
    float prev = time_;
    time_ += dt * timeScale_;
    // A clip without length stays at 0 and completes on its first Advance, even when asked to
    // loop.
    if (length <= 0) time_ = 0;
    // Events crossed in this step (each once per pass).
    auto fire = [&](float from, float to) {
        for (const ClipEvent* e : clip_->EventsBetween(from, to)) {
            eventRaised_.Raise(e->name);
            if (gen != generation_) return false;
        }
        return true;
    };
    if (loop_ && length > 0) {
        // One step may cover several passes. With length 1, going from 0.9 to 2.3 fires (0.9, 1],
        // the events at 0, (0, 1], the events at 0 again, then (0, 0.3]. The range from -1 is
        // needed because an open start at 0 would miss events there.
        while (time_ >= length) {
            if (!fire(prev, length)) return;
            time_ -= length;
            prev = 0;
            if (!fire(-1, 0)) return;
        }
        if (!fire(prev, time_)) return;
        Sample(*clip_, time_);
        return;
    }
    if (time_ >= length) {
        time_ = length;
        if (!fire(prev, length)) return;
        Sample(*clip_, length);
        // Cleared before the callbacks, so that a Queue without delay made from one of them starts
        // at once.
        playing_ = false;
        auto done = std::move(onComplete_);
        onComplete_ = nullptr;
        std::string name = current_;
        completed_.Raise(name);
        // A completed_ listener that starts or stops playback also cancels the onComplete
        // callback.
        if (gen != generation_) return;
        if (done) done();
        if (gen != generation_) return;
        wait_ = 0;
        // Starts the next clip in this same call; time left over past the end is not carried into
        // it.
        if (!queue_.empty() && queue_.front().delay <= 0) Advance(0);
        return;
    }
    if (!fire(prev, time_)) return;
    Sample(*clip_, time_);
}

void ClipPlayer::Sample(const AnimationClip& clip, float time) {
    for (const auto& track : clip.Tracks()) Apply(track.property, track.curve.Evaluate(time));
}

void ClipPlayer::Apply(const std::string& property, float v) {
    // Bindings are matched on the full name, path included, and win over the built-in properties.
    auto bound = bindings_.find(property);
    if (bound != bindings_.end()) {
        bound->second(v);
        return;
    }
    SceneObject* target = &Owner();
    std::string prop = property;
    if (auto colon = property.find(':'); colon != std::string::npos) {
        Transform* t = GetTransform().Find(property.substr(0, colon));
        // A track whose descendant is not found is skipped, and the others still apply.
        if (!t) return;
        target = &t->Owner();
        prop = property.substr(colon + 1);
    }
    Transform& tr = target->GetTransform();
    // The vector is read back and one axis changed, so that x and y tracks don't overwrite each
    // other.
    if (prop == "x") { Vec3 p = tr.LocalPosition(); p.x = v; tr.SetLocalPosition(p); }
    else if (prop == "y") { Vec3 p = tr.LocalPosition(); p.y = v; tr.SetLocalPosition(p); }
    else if (prop == "rotation") tr.SetLocalRotationZ(v);
    else if (prop == "scale") tr.SetLocalScale({v, v, tr.LocalScale().z});
    else if (prop == "scaleX") { Vec3 s = tr.LocalScale(); s.x = v; tr.SetLocalScale(s); }
    else if (prop == "scaleY") { Vec3 s = tr.LocalScale(); s.y = v; tr.SetLocalScale(s); }
    else if (prop == "alpha") {
        for (auto* g : target->GetComponents<Graphic>()) g->SetAlpha(v);
        for (auto* r : target->GetComponents<SpriteRenderer>()) r->SetAlpha(v);
        for (auto* r : target->GetComponents<ShapeRenderer>()) r->SetAlpha(v);
        for (auto* r : target->GetComponents<TextMesh>()) r->SetAlpha(v);
    } else if (prop == "fill") {
        for (auto* i : target->GetComponents<Image>()) i->SetFillAmount(v);
    }
}

}  // namespace loom
