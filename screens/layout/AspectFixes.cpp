/*
 * The position fix decides once, in Awake, and then only copies stored anchored positions. The
 * auto-move and auto-scale record their resting value in Awake and measure the aspect again at
 * every RepositionNow, so Awake has to run before the first reposition.
 */
#include "screens/layout/AspectFixes.h"

#include "engine/render/Camera.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace AspectRules {
float CurrentAspect() {
    if (loom::Camera* camera = loom::Camera::Main()) return camera->Aspect();
    return loom::Screen::Aspect();
}
}  // namespace AspectRules

void iPhoneXFix::Awake() {
    // The bounds count here: a 1080 x 2160 screen has an aspect of exactly 0.5 and gets the fix,
    // while the auto-move and auto-scale leave it alone.
    isPhoneX = AspectRules::IsExtremeForFix(AspectRules::CurrentAspect());
    if (isPhoneX) ShowForIphoneXl();
}

void iPhoneXFix::SaveForNormal() {
    for (auto& o : objects)
        if (loom::RectTransform* rt = o.rt.Get()) o.normalPos = rt->AnchoredPosition();
}

void iPhoneXFix::SaveForIphoneX() {
    for (auto& o : objects)
        if (loom::RectTransform* rt = o.rt.Get()) o.fixPos = rt->AnchoredPosition();
}

void iPhoneXFix::ShowForNormal() {
    for (auto& o : objects)
        if (loom::RectTransform* rt = o.rt.Get()) rt->SetAnchoredPosition(o.normalPos);
}

void iPhoneXFix::ShowForIphoneXl() {
    for (auto& o : objects)
        if (loom::RectTransform* rt = o.rt.Get()) rt->SetAnchoredPosition(o.fixPos);
}

void iPhoneXAutoMove::Awake() {
    _mainCamera = loom::Camera::Main();
    _defPos = GetTransform().LocalPosition();
}

void iPhoneXAutoMove::RepositionNow() {
    const float aspect = _mainCamera ? _mainCamera->Aspect() : AspectRules::CurrentAspect();
    // The offset is added to the recorded position, not the current one, so repeated activations
    // do not drift. On an ordinary aspect nothing is written, so an earlier shift stays.
    if (AspectRules::IsExtremeForAuto(aspect)) GetTransform().SetLocalPosition(_defPos + _offset);
}

loom::Vec3 iPhoneXAutoScale::ScaleFor(float aspect, loom::Vec3 defScale, bool onLandscape, float landscapeFactor,
                                      bool onPortrait, float portraitFactor) {
    // At aspect 0.45 with onPortrait set and a factor of 0.9, a scale of 1 becomes 0.9. At exactly
    // 0.5 or 2.0 the resting scale is returned.
    if (aspect > AspectRules::kWide && onLandscape) return defScale * landscapeFactor;
    if (aspect < AspectRules::kTall && onPortrait) return defScale * portraitFactor;
    return defScale;
}

void iPhoneXAutoScale::Awake() {
    _mainCamera = loom::Camera::Main();
    _defScale = GetTransform().LocalScale();
}

void iPhoneXAutoScale::RepositionNow() {
    const float aspect = _mainCamera ? _mainCamera->Aspect() : AspectRules::CurrentAspect();
    GetTransform().SetLocalScale(ScaleFor(aspect, _defScale, _scaleOnLandscape, _landscapeScaleFactor, _scaleOnPortrait,
                                          _portraitScaleFactor));
}
