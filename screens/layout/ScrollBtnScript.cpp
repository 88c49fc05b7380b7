/*
 * Each handler first kills an object's running tweens, then starts one of its own: 0.1 s to the
 * pressed scale, or 0.4 s elastic back to 1. Empty handles in the list are skipped.
 */
#include "screens/layout/ScrollBtnScript.h"

#include "engine/runtime/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTargets.h"

void ScrollBtnScript::OnPointerDown(loom::PointerEventData& /*e*/) {
    for (const auto& o : objectsToScale) {
        if (!o) continue;
        loom::Tweens::KillTweensOf(o.Get());
        loom::Tw::Scale(o.Get(), scaleOffset, 0.1f);
    }
}

void ScrollBtnScript::OnPointerUp(loom::PointerEventData& /*e*/) {
    for (const auto& o : objectsToScale) {
        if (!o) continue;
        loom::Tweens::KillTweensOf(o.Get());
        loom::Tw::Scale(o.Get(), 1.0f, 0.4f).SetEase(loom::Ease::OutElastic, 2);
    }
}
