/*
 * Shows a short message for a moment and takes it away with a tween. The controller sits on a
 * holder that stays active, while the visible toast is a child switched on and off, so the
 * component can go on running when nothing is seen. ShowMessage starts the one fade kept in fade_,
 * and both a new message and HideNow stop that fade before changing anything else.
 */
#include "screens/popups/ShowMessagePopupController.h"

#include "engine/runtime/SceneObject.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/views/ColorManager.h"
#include "screens/colors/ColorSchemeChanger.h"

ShowMessagePopupController::~ShowMessagePopupController() { StopFade(); }

ShowMessagePopupController* ShowMessagePopupController::Build(loom::SceneObject* parent, float y) {
    const auto palette = ColorManager::Palette();
    loom::SceneObject* holder = loom::Widgets::CreateElement(parent, "ShowMessagePopup", {960, 150}, {0, y});
    loom::Image* image = loom::Widgets::CreateShape(holder, "Toast", {960, 150}, palette.darkColor,
                                                   loom::ShapeKind::RoundedRectangle, 75);
    // Neither background nor text takes raycasts, so presses go through the toast to the game
    // under it.
    image->SetRaycastTarget(false);
    loom::Text* text = loom::Widgets::CreateText(&image->Owner(), "Text", "", loom::Theme::kTextBody, {880, 130},
                                                 palette.lightColor, loom::TextAnchor::MiddleCenter, true);
    text->SetWrap(true);
    text->SetAutoSize(true, 26);
    text->SetRaycastTarget(false);
    auto* colors = holder->AddComponent<LocalObjectsColorSchemeChanger>();
    colors->_imagesToBeBlack.push_back(image);
    colors->_textsToBeWhite.push_back(text);
    image->Owner().SetActive(false);
    auto* toast = holder->AddComponent<ShowMessagePopupController>();
    toast->_image = image;
    toast->_text = text;
    return toast;
}

// Can be called with no fade running; afterwards fade_ is empty in either case.
void ShowMessagePopupController::StopFade() {
    if (fade_) fade_->Kill();
    fade_.reset();
}

void ShowMessagePopupController::SetAlpha(float alpha) {
    alpha_ = alpha;
    if (loom::Image* image = _image.Get()) image->SetAlpha(alpha);
    if (loom::Text* text = _text.Get()) text->SetAlpha(alpha);
}

// An image on the controller's own object is left alone, since switching that off would disable
// the controller too. The toast is then hidden by its alpha of 0.
void ShowMessagePopupController::SetToastActive(bool active) {
    if (loom::Image* image = _image.Get(); image && &image->Owner() != &Owner()) image->Owner().SetActive(active);
}

void ShowMessagePopupController::ShowMessage(const std::string& message) {
    // The old fade must end first, or it would go on lowering the alpha of the new message.
    StopFade();
    message_ = message;
    if (loom::Text* text = _text.Get()) text->SetText(message);
    shown_ = true;
    ++shows_;
    SetToastActive(true);
    SetAlpha(1);
    auto self = loom::Handle<ShowMessagePopupController>(this);
    loom::Tween& fade = loom::Tweens::Value(1, 0, kFadeTime, [self](float a) {
        if (ShowMessagePopupController* toast = self.Get()) toast->SetAlpha(a);
    });
    // The delay holds the toast at alpha 1 for the first second. At 1.5 s the alpha is 0.5, and at
    // 2 s this completion hides the toast.
    fade.SetDelay(kHoldTime).SetEase(loom::Ease::Linear).OnComplete([self] {
        ShowMessagePopupController* toast = self.Get();
        if (!toast) return;
        toast->fade_.reset();
        toast->shown_ = false;
        toast->SetAlpha(0);
        toast->SetToastActive(false);
    });
    loom::Tw::BelongTo(fade, this);
    fade_ = fade.Ref();
}

void ShowMessagePopupController::HideNow() {
    // With nothing shown there is nothing to undo. The last text and the show count survive
    // hiding.
    if (!shown_) return;
    StopFade();
    shown_ = false;
    SetAlpha(0);
    SetToastActive(false);
}
