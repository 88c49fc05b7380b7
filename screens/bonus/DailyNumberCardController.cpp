/*
 * Starts a roll by setting animator parameters, then polls the animator in Update and raises
 * onAnimationEnd once when the end flag appears.
 */
#include "screens/bonus/DailyNumberCardController.h"

#include <algorithm>

#include "engine/anim/Animator.h"

void DailyNumberCardController::Awake() {
    if (!_anim) _anim = GetComponent<loom::Animator>();
}

void DailyNumberCardController::SwitchToNumber(int number) {
    loom::Animator* anim = _anim.Get();
    if (!anim) return;
    // Clears the flag left by the previous roll; otherwise the next Update could report this one
    // as ended at once.
    anim->SetBool(kEndedParam, false);
    _trackAnimationEnd = true;
    anim->SetFloat(kSpeedParam, _speed);
    anim->SetBool(kFirstPassParam, true);
    anim->SetInteger(kNumberParam, std::clamp(number, 0, 9));
}

void DailyNumberCardController::ResetNumber() {
    if (loom::Animator* anim = _anim.Get()) anim->SetTrigger(kResetParam);
}

void DailyNumberCardController::OnFirstPassComplite() {
    if (loom::Animator* anim = _anim.Get()) anim->SetBool(kFirstPassParam, false);
}

void DailyNumberCardController::Update() {
    if (!_trackAnimationEnd) return;
    loom::Animator* anim = _anim.Get();
    if (!anim || !anim->GetBool(kEndedParam)) return;
    // Cleared before the event, so a listener may start another roll.
    _trackAnimationEnd = false;
    onAnimationEnd.Raise(this);
}
