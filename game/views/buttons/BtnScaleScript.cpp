/*
 * Squeezes a set of objects on press and springs them back on release, with an optional endless
 * pulse on another object. Awake records the rest scales that both moves work from. A press stops
 * the pulse; the end of a release spring starts it again, so the two effects hand over through the
 * tween callbacks.
 */
#include "game/views/buttons/BtnScaleScript.h"

#include "engine/runtime/SceneObject.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Button.h"

BtnScaleScript::~BtnScaleScript() {
    if (_pulseSequence) _pulseSequence->Kill();
}

void BtnScaleScript::Awake() {
    // One entry per object, null ones included, keeps both lists matched by index. Just x is
    // stored, so the rest scale is taken as even.
    for (const auto& o : _objectsToScale) _objectsDefScale.push_back(o ? o->LocalScale().x : 1.0f);
    _btn = _refBtn ? _refBtn : loom::Handle<loom::Button>(GetComponent<loom::Button>());
    awakeDone_ = true;
}

void BtnScaleScript::OnEnable() {
    if (_animatePulse) StartAnimatingPulse();
}

void BtnScaleScript::OnDisable() { StopAnimatingPulse(); }

bool BtnScaleScript::Interactable() const {
    if (_ignoreBtn) return true;
    loom::Button* b = _btn.Get();
    return !b || b->IsInteractable();
}

void BtnScaleScript::OnPointerDown(loom::PointerEventData&) {
    StopAnimatingPulse();
    _pressed = true;
    PressObjects();
}

void BtnScaleScript::OnPointerUp(loom::PointerEventData&) {
    _pressed = false;
    ReleaseObjects();
}

void BtnScaleScript::OnPointerEnter(loom::PointerEventData&) {
    StopAnimatingPulse();
    // Leaving the object keeps _pressed set, so sliding back on while still holding squeezes it
    // again.
    if (_pressed) PressObjects();
}

void BtnScaleScript::OnPointerExit(loom::PointerEventData&) {
    if (_pressed) ReleaseObjects();
}

void BtnScaleScript::PressObjects() {
    if (!Interactable()) return;
    for (std::size_t i = 0; i < _objectsToScale.size(); ++i) {
        loom::Transform* o = _objectsToScale[i].Get();
        if (!o) continue;
        loom::Tweens::KillTweensOf(o);
        // Works from the rest scale, not the current one, so quick repeated presses do not add up:
        // rest 1 with offset 0.9 gives 0.9 each time.
        const float s = (i < _objectsDefScale.size() ? _objectsDefScale[i] : 1.0f) * _scaleOffset;
        loom::Tw::Scale(o, s, 0.1f);
    }
}

void BtnScaleScript::ReleaseObjects() {
    for (std::size_t i = 0; i < _objectsToScale.size(); ++i) {
        loom::Transform* o = _objectsToScale[i].Get();
        if (!o) continue;
        loom::Tweens::KillTweensOf(o);
        const float s = i < _objectsDefScale.size() ? _objectsDefScale[i] : 1.0f;
        // The handle lets the callback find out that the script has gone before the spring ended.
        loom::Tw::Scale(o, s, 0.4f).SetEase(loom::Ease::OutElastic, 2).OnComplete([self = loom::Handle<BtnScaleScript>(this)] {
            if (self && self->_animatePulse && self->IsActiveAndEnabled()) self->StartAnimatingPulse();
        });
    }
}

void BtnScaleScript::StartAnimatingPulse() {
    loom::Transform* o = _objectToAnimate.Get();
    if (!o) return;
    if (_pulseSequence) _pulseSequence->Kill();
    o->SetLocalScale({_normalScale, _normalScale, 0});
    auto& seq = loom::Tweens::NewSequence();
    seq.Append(loom::Tw::Scale(o, _minScale, 0.05f))
        .Append(loom::Tw::Scale(o, _maxScale, 0.15f))
        .Append(loom::Tw::Scale(o, _normalScale, 0.15f))
        .Append(loom::Tw::Scale(o, _minScale, 0.05f))
        .Append(loom::Tw::Scale(o, _maxScale, 0.15f))
        .Append(loom::Tw::Scale(o, _normalScale, 0.15f))
        .AppendInterval(_pauseTime)
        .SetLoops(-1);
    loom::Tw::BelongTo(seq, this);
    _pulseSequence = seq.Ref();
}

void BtnScaleScript::StopAnimatingPulse() {
    // With no pulse stored the scale is left alone.
    if (!_pulseSequence) return;
    _pulseSequence->Kill();
    _pulseSequence.reset();
    if (loom::Transform* o = _objectToAnimate.Get()) o->SetLocalScale({_normalScale, _normalScale, 0});
}
