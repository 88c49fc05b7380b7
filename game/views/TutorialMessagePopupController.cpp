#include "game/views/TutorialMessagePopupController.h"

#include "engine/runtime/SceneObject.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/views/kit/PopupColors.h"
#include "game/play/PlayScreen.h"

TutorialMessagePopupController* TutorialMessagePopupController::Create(loom::SceneObject* parent) {
    loom::SceneObject* root = loom::Widgets::CreateElement(parent, "TutorialMessagePopup", {900, 140}, {0, kTutorialMessageY});
    root->SetActive(false);
    const loom::Palette& palette = PopupColors::Shown();
    loom::Image* back = loom::Widgets::CreateShape(root, "Back", {900, 140}, palette.foreground,
                                                   loom::ShapeKind::RoundedRectangle, loom::Theme::kCornerLarge);
    back->Rect()->Stretch();
    // A small pointer under the card towards the letters.
    loom::Image* pointer = loom::Widgets::CreateShape(&back->Owner(), "Pointer", {44, 44}, palette.foreground,
                                                      loom::ShapeKind::RoundedRectangle, 6);
    pointer->Rect()->SetAnchors({0.5f, 0}, {0.5f, 0});
    pointer->Rect()->SetAnchoredPosition({0, -4});
    pointer->Rect()->SetLocalRotationZ(45);
    pointer->SetRaycastTarget(false);
    loom::Text* text = loom::Widgets::CreateText(root, "Message", "", loom::Theme::kTextBody, {860, 120},
                                                 palette.surface, loom::TextAnchor::MiddleCenter, true);
    text->SetAutoSize(true, 28);
    text->SetRaycastTarget(false);
    auto* button = back->Owner().AddComponent<loom::Button>();
    button->SetTintTransition(false);
    auto* colors = root->AddComponent<PopupColors>();
    colors->foregrounds = {back, pointer};
    colors->surfaces = {text};
    auto* popup = root->AddComponent<TutorialMessagePopupController>();
    popup->_messageText = text;
    popup->_backImage = back;
    button->OnClick().Add([h = loom::Handle<TutorialMessagePopupController>(popup)] {
        if (h) h->OnButtonPressed();
    });
    return popup;
}

void TutorialMessagePopupController::OnEnable() {
    _closing = false;
    Show(nullptr);
}

void TutorialMessagePopupController::Show(Callback callback) {
    loom::Text* text = _messageText.Get();
    loom::Image* back = _backImage.Get();
    if (text) {
        text->SetText(message);
        loom::Tweens::KillTweensOf(text);
        text->SetAlpha(0);
        loom::Tw::Fade(text, 1, kFadeDuration);
    }
    if (back) {
        loom::Tweens::KillTweensOf(back);
        back->SetAlpha(0);
        loom::Tw::Fade(back, 1, kFadeDuration).OnComplete([callback] {
            if (callback) callback();
        });
    } else if (callback) {
        callback();  // nothing to fade in
    }
}

void TutorialMessagePopupController::Hide(Callback callback) {
    if (_closing) return;
    _closing = true;
    auto self = loom::Handle<TutorialMessagePopupController>(this);
    auto done = [self, callback] {
        if (!self) return;
        self->_closing = false;
        if (callback) callback();
    };
    loom::Text* text = _messageText.Get();
    loom::Image* back = _backImage.Get();
    if (text) {
        loom::Tweens::KillTweensOf(text);
        loom::Tw::Fade(text, 0, kFadeDuration);
    }
    if (back) {
        loom::Tweens::KillTweensOf(back);
        loom::Tw::Fade(back, 0, kFadeDuration).OnComplete(done);
    } else {
        done();  // nothing to fade out
    }
}

void TutorialMessagePopupController::OnButtonPressed() {
    ++presses_;
    if (PlayScreen* buttons = _buttonManager.Get()) buttons->StopTutorialAnimatingGameButtons();
    auto self = loom::Handle<TutorialMessagePopupController>(this);
    Hide([self] {
        if (self) self->Owner().SetActive(false);
    });
}
