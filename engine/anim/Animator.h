#pragma once

// A state machine over animation clips, driven by named parameters: triggers (consumed by the transition
// they fire), bools, ints and floats. Each state plays a clip on the object's ClipPlayer (added when
// missing); transitions leave a state (or any state) when their conditions hold, optionally only after
// the state's clip has reached an exit time. State behaviours hear enter, update and exit; clip events
// come out through EventRaised (bind them to the animation-end calls of the screens).

#include "engine/anim/ClipPlayer.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace loom {

class Animator;

class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void OnStateEnter(Animator&) {}
    virtual void OnStateUpdate(Animator&) {}
    virtual void OnStateExit(Animator&) {}
};

class Animator : public Component {
public:
    struct Condition {
        enum class Kind { Trigger, IsTrue, IsFalse, Equals, NotEqual, Greater, Less };
        Kind kind;
        std::string parameter;
        float value = 0;
    };
    struct Transition {
        std::string from;  // "" or "*": any state
        std::string to;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;  // fraction of the clip
    };

    // Adds a state playing `clip` (may be empty: a state without motion).
    Animator& AddState(const std::string& name, const std::string& clip = {}, bool loop = false, float speed = 1);
    Animator& AddTransition(Transition t);
    Animator& AddBehaviour(const std::string& state, std::shared_ptr<StateBehaviour> behaviour);
    void SetDefaultState(const std::string& name) { default_ = name; }
    ClipPlayer& Player();

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetTrigger(const std::string& name) const;
    void SetBool(const std::string& name, bool v);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int v);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;
    static int StringToHash(const std::string& name);

    // Jumps to a state at once.
    void Play(const std::string& state);
    const std::string& CurrentState() const { return state_; }
    bool IsInState(const std::string& state) const { return state_ == state; }
    // Time in the current state's clip as a fraction (past 1 once it ended).
    float NormalizedTime() const;
    float Speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }

    Event<const std::string&>& EventRaised() { return eventRaised_; }
    Event<const std::string&>& StateEntered() { return stateEntered_; }

    // One step: transitions, then clip time (done every frame by Update).
    void Step(float dt);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    struct State {
        std::string clip;
        bool loop;
        float speed;
        std::vector<std::shared_ptr<StateBehaviour>> behaviours;
    };
    bool Holds(const Transition& t) const;
    void Enter(const std::string& state);

    std::map<std::string, State> states_;
    std::vector<Transition> transitions_;
    std::map<std::string, float> params_;
    std::map<std::string, bool> triggers_;
    std::string default_, state_;
    float stateTime_ = 0, speed_ = 1;
    ClipPlayer* player_ = nullptr;
    Event<const std::string&> eventRaised_, stateEntered_;
};

}  // namespace loom
