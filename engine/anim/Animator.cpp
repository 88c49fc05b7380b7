/*
 * Runs the state machine one Step at a time: enter the default state if none is current, take the
 * first transition that holds, then advance state time and the clip. Enter does every state
 * change, whether it comes from Start, Play or a transition. The ClipPlayer is disabled as a
 * component, so that its clip time moves only through Step.
 */
#include "engine/anim/Animator.h"

#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Time.h"

#include <cmath>
#include <functional>

namespace loom {

ClipPlayer& Animator::Player() {
    if (!player_) {
        player_ = Owner().GetComponent<ClipPlayer>();
        if (!player_) player_ = Owner().AddComponent<ClipPlayer>();
        // The animator advances the player itself.
        player_->SetEnabled(false);
        // Subscribed once, because player_ is cached, so each clip event is passed on a single
        // time.
        player_->EventRaised().Add([this](const std::string& e) { eventRaised_.Raise(e); });
    }
    return *player_;
}

void Animator::Awake() { Player(); }

void Animator::Start() {
    // A state entered by Play before Start is kept.
    if (state_.empty() && !default_.empty()) Enter(default_);
}

Animator& Animator::AddState(const std::string& name, const std::string& clip, bool loop, float speed) {
    // This replaces the whole record, behaviours included, so AddBehaviour must come after
    // AddState for the same name.
    states_[name] = State{clip, loop, speed, {}};
    if (default_.empty()) default_ = name;
    return *this;
}

Animator& Animator::AddTransition(Transition t) {
    transitions_.push_back(std::move(t));
    return *this;
}

Animator& Animator::AddBehaviour(const std::string& state, std::shared_ptr<StateBehaviour> behaviour) {
    states_[state].behaviours.push_back(std::move(behaviour));
    return *this;
}

int Animator::StringToHash(const std::string& name) { return static_cast<int>(std::hash<std::string>{}(name) & 0x7fffffff); }

void Animator::SetTrigger(const std::string& n) { triggers_[n] = true; }
void Animator::ResetTrigger(const std::string& n) { triggers_[n] = false; }
bool Animator::GetTrigger(const std::string& n) const {
    auto it = triggers_.find(n);
    return it != triggers_.end() && it->second;
}
// Bools, integers and floats share params_, so one name holds one value whichever setter wrote it.
// Triggers live in a map of their own.
void Animator::SetBool(const std::string& n, bool v) { params_[n] = v ? 1.0f : 0.0f; }
bool Animator::GetBool(const std::string& n) const {
    auto it = params_.find(n);
    return it != params_.end() && it->second != 0;
}
void Animator::SetInteger(const std::string& n, int v) { params_[n] = static_cast<float>(v); }
int Animator::GetInteger(const std::string& n) const {
    auto it = params_.find(n);
    return it == params_.end() ? 0 : static_cast<int>(std::lround(it->second));
}
void Animator::SetFloat(const std::string& n, float v) { params_[n] = v; }
float Animator::GetFloat(const std::string& n) const {
    auto it = params_.find(n);
    return it == params_.end() ? 0 : it->second;
}

float Animator::NormalizedTime() const {
    auto it = states_.find(state_);
    if (it == states_.end() || !player_) return 0;
    float len = player_->ClipLength(it->second.clip);
    // State time keeps growing while a clip loops: 3 seconds in a 2 second clip give 1.5. A
    // missing or zero-length clip counts as finished, so an exit time of 1 passes at once.
    return len > 0 ? stateTime_ / len : 1;
}

bool Animator::Holds(const Transition& t) const {
    if (!t.from.empty() && t.from != "*" && t.from != state_) return false;
    // Without this guard a bool that stays true would re-enter the state on every step and restart
    // its clip.
    if ((t.from.empty() || t.from == "*") && t.to == state_ && !t.conditions.empty()) {
        // An any-state transition into the current state needs a trigger to fire again.
        bool hasTrigger = false;
        for (const auto& c : t.conditions) hasTrigger |= c.kind == Condition::Kind::Trigger;
        if (!hasTrigger) return false;
    }
    if (t.hasExitTime && NormalizedTime() < t.exitTime) return false;
    // A transition with neither conditions nor an exit time never fires.
    if (t.conditions.empty() && !t.hasExitTime) return false;
    for (const auto& c : t.conditions) {
        float v = GetFloat(c.parameter);
        switch (c.kind) {
            case Condition::Kind::Trigger: if (!GetTrigger(c.parameter)) return false; break;
            case Condition::Kind::IsTrue: if (v == 0) return false; break;
            case Condition::Kind::IsFalse: if (v != 0) return false; break;
            case Condition::Kind::Equals: if (std::fabs(v - c.value) > 1e-4f) return false; break;
            case Condition::Kind::NotEqual: if (std::fabs(v - c.value) <= 1e-4f) return false; break;
            case Condition::Kind::Greater: if (!(v > c.value)) return false; break;
            case Condition::Kind::Less: if (!(v < c.value)) return false; break;
        }
    }
    return true;
}

void Animator::Enter(const std::string& name) {
    auto it = states_.find(name);
    // An unknown name leaves the current state running.
    if (it == states_.end()) return;
    auto old = states_.find(state_);
    if (old != states_.end()) {
        // The list is copied because a behaviour may add behaviours while it is being called. Exit
        // calls still see the old state as current.
        auto behaviours = old->second.behaviours;
        for (auto& b : behaviours) b->OnStateExit(*this);
    }
    // Set before the clip starts, since Play raises the events at time 0 at once and their
    // listeners may ask for the current state.
    state_ = name;
    stateTime_ = 0;
    if (!it->second.clip.empty()) Player().Play(it->second.clip, it->second.loop, it->second.speed);
    else Player().Stop();
    auto behaviours = it->second.behaviours;
    for (auto& b : behaviours) b->OnStateEnter(*this);
    stateEntered_.Raise(name);
}

void Animator::Play(const std::string& state) { Enter(state); }

void Animator::Step(float dt) {
    if (state_.empty() && !default_.empty()) Enter(default_);
    for (const auto& t : transitions_) {
        if (!Holds(t)) continue;
        // Only the triggers of the transition taken are consumed, and before Enter, so one set
        // again by a callback survives to the next step.
        for (const auto& c : t.conditions)
            if (c.kind == Condition::Kind::Trigger) triggers_[c.parameter] = false;
        Enter(t.to);
        // One transition per step; the order of AddTransition decides between several that hold.
        break;
    }
    auto it = states_.find(state_);
    if (it != states_.end()) {
        // The player already received the state's speed as its time scale, so only speed_ is
        // passed on. With dt 0.1, speed_ 2 and state speed 0.5, Advance gets 0.2 and both clocks
        // move by 0.1.
        stateTime_ += dt * speed_ * it->second.speed;
        Player().Advance(dt * speed_);
        auto behaviours = it->second.behaviours;
        for (auto& b : behaviours) b->OnStateUpdate(*this);
    }
}

void Animator::Update() { Step(Time::DeltaTime()); }

}  // namespace loom
