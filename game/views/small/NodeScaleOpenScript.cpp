/*
 * Each enable kills the transform's running tweens, so showing the object again restarts the pop
 * from openScale.
 */
#include "game/views/small/NodeScaleOpenScript.h"

#include "engine/runtime/SceneObject.h"
#include "engine/tween/TweenTargets.h"

void NodeScaleOpenScript::OnEnable() {
    loom::Transform& t = GetTransform();
    loom::Tweens::KillTweensOf(&t);
    t.SetLocalScale(openScale);
    loom::Tw::Scale(&t, 1, openSpeed).SetEase(loom::Ease::OutBack);
}
