#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Handle.h"

namespace loom {
class Animator;
}

// A digit card driven by an animator instead of a picture strip: SwitchToNumber sets the animator's
// "Number" and "FirstPass" and the card reports its end once the animator raises "Ended" (set by the
// state behaviour of the digit states). The daily bonus popup rolls its cards with CardDailyScript;
// this form is kept for card designs made as animator states.
class DailyNumberCardController : public loom::Component {
public:
    static constexpr const char* kFirstPassParam = "FirstPass";
    static constexpr const char* kNumberParam = "Number";
    static constexpr const char* kResetParam = "Reset";
    static constexpr const char* kSpeedParam = "Speed";
    static constexpr const char* kEndedParam = "Ended";

    float _speed = 1;
    loom::Handle<loom::Animator> _anim;  // the object's own when unset
    loom::Event<DailyNumberCardController*> onAnimationEnd;

    void SwitchToNumber(int number);
    void ResetNumber();
    // Animation event at the end of the first full pass.
    void OnFirstPassComplite();

    bool Tracking() const { return _trackAnimationEnd; }

protected:
    void Awake() override;
    void Update() override;

private:
    bool _trackAnimationEnd = false;
};
