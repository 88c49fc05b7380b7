/*
 * Restarts the popup's growth on activation, killing a tween still running before it writes the
 * starting scale.
 */
#include "screens/popups/PopUpHelper.h"

#include "engine/runtime/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTargets.h"

void PopUpHelper::OnEnable() {
    loom::Transform& t = GetTransform();
    loom::Tweens::KillTweensOf(&t);
    t.SetLocalScale(openScale);
    loom::Tw::Scale(&t, 1.0f, openSpeed).SetEase(loom::Ease::OutBack);
}
