/*
 * Plays a two-part scale tween on activation and cuts it short on deactivation, with _defScale as
 * the resting scale both handlers share.
 */
#include "screens/layout/PopupAutoScaler.h"

#include "engine/runtime/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTargets.h"

loom::Transform* PopupAutoScaler::Target() {
    loom::Transform* target = _transformToScale.Get();
    return target ? target : &GetTransform();
}

void PopupAutoScaler::OnEnable() {
    loom::Transform* target = Target();
    _defScale = GetTransform().LocalScale();
    // A tween left on the target would compete with the new sequence for its scale.
    loom::Tweens::KillTweensOf(target);
    target->SetLocalScale({_startScaleFrom, _startScaleFrom, 0});
    const float half = _scaleTime / 2;
    loom::Sequence& grow = loom::Tweens::NewSequence();
    grow.Append(loom::Tw::Scale(target, loom::Vec3{_startScaleTo, _startScaleTo, _defScale.z}, half));
    grow.Append(loom::Tw::Scale(target, _defScale, half));
    loom::Tw::BelongTo(grow, target);
}

void PopupAutoScaler::OnDisable() {
    // A popup closed while it grows rests at its own scale the next time.
    loom::Transform* target = Target();
    // The scale is restored only when a tween was cut. Otherwise a half-grown scale on the
    // component's own transform would be recorded as the resting one at the next activation.
    if (loom::Tweens::KillTweensOf(target) > 0) target->SetLocalScale(_defScale);
}
