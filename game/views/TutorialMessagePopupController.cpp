/*
 * Shows a message card that fades in when its object is activated and fades out when pressed.
 * Create builds it inactive, so the caller can set the text and place the card before activation
 * triggers OnEnable and Show. A press goes through OnButtonPressed to Hide, whose completion
 * deactivates the object, ready for the next activation. The back image's fade times the
 * callbacks, and _closing keeps a second Hide from starting during the first.
 */
#include "game/views/TutorialMessagePopupController.h"

#include <algorithm>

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
    loom::SceneObject* root =
        loom::Widgets::CreateElement(parent, "TutorialMessagePopup", {900, kCardHeight}, {0, kTutorialMessageY});
    root->SetActive(false);
    const loom::Palette& palette = PopupColors::Shown();
    loom::Image* back = loom::Widgets::CreateShape(root, "Back", {900, kCardHeight}, palette.foreground,
                                                   loom::ShapeKind::RoundedRectangle, loom::Theme::kCornerLarge);
    back->Rect()->Stretch();
    // A small pointer under the card towards the letters.
    loom::Image* pointer = loom::Widgets::CreateShape(&back->Owner(), "Pointer", {kPointerSide, kPointerSide}, palette.foreground,
                                                      loom::ShapeKind::RoundedRectangle, 6);
    // Hung on the middle of the card's bottom edge; turned by 45 degrees, the square points down
    // with a corner.
    pointer->Rect()->SetAnchors({0.5f, 0}, {0.5f, 0});
    pointer->Rect()->SetAnchoredPosition({0, -kPointerDrop});
    pointer->Rect()->SetLocalRotationZ(45);
    pointer->SetRaycastTarget(false);
    loom::Text* text = loom::Widgets::CreateText(root, "Message", "", loom::Theme::kTextBody, {860, 120},
                                                 palette.surface, loom::TextAnchor::MiddleCenter, true);
    text->SetAutoSize(true, 28);
    // Lets presses on the text reach the button on the back image.
    text->SetRaycastTarget(false);
    auto* button = back->Owner().AddComponent<loom::Button>();
    button->SetTintTransition(false);
    auto* colors = root->AddComponent<PopupColors>();
    colors->foregrounds = {back, pointer};
    colors->surfaces = {text};
    auto* popup = root->AddComponent<TutorialMessagePopupController>();
    popup->_messageText = text;
    popup->_backImage = back;
    popup->_pointer = loom::Handle<loom::SceneObject>(&pointer->Owner());
    button->OnClick().Add([h = loom::Handle<TutorialMessagePopupController>(popup)] {
        if (h) h->OnButtonPressed();
    });
    return popup;
}

// Lifts the card from its usual height so that it clears keepBelow without passing keepAbove, both
// in the same world units as the card's position. With scale 1, room 50, withPointer 60 and
// cardAlone 20, the pointer is hidden and the card rises 20. If room were 10, it would rise just
// 10, as the upper limit wins.
void TutorialMessagePopupController::PlaceInBand(float keepBelow, float keepAbove) {
    auto* rect = Owner().TransformAs<loom::RectTransform>();
    if (!rect) return;
    // Back to the base height first, so that repeated calls measure from the same place and lifts
    // don't add up.
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, kTutorialMessageY});
    const loom::SceneObject* parent = Owner().Parent();
    const float scale = parent ? parent->GetTransform().LossyScale().y : 1.0f;  // pixels a canvas unit
    // Written this way round to catch NaN as well as zero and negatives, since the lift is divided
    // by scale below.
    if (!(scale > 0)) return;
    constexpr float kGap = 4;
    const float centre = rect->Position().y;
    const float room = keepAbove - (centre + (kCardHeight / 2 + kGap) * scale);
    const float withPointer = keepBelow - (centre - (kCardHeight / 2 + kPointerReach + kGap) * scale);
    const float cardAlone = keepBelow - (centre - (kCardHeight / 2 + kGap) * scale);
    // The pointer only where the band has room for it; the card rises no higher than the band allows.
    const bool pointer = withPointer <= room || withPointer <= 0;
    // Both clamps stop at 0, so the card is never moved below its base height.
    const float lift = std::min(std::max(0.0f, pointer ? withPointer : cardAlone), std::max(0.0f, room));
    if (loom::SceneObject* p = _pointer.Get()) p->SetActive(pointer);
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, kTutorialMessageY + lift / scale});
}

void TutorialMessagePopupController::OnEnable() {
    // Deactivation during a fade out can leave this set, and Hide would then return at once.
    _closing = false;
    Show(nullptr);
}

// The callback runs when the back image has faded in, or at once without one; it may be empty.
void TutorialMessagePopupController::Show(Callback callback) {
    loom::Text* text = _messageText.Get();
    loom::Image* back = _backImage.Get();
    if (text) {
        text->SetText(message);
        // Ends a fade still running on the text, which would fight the new one over alpha.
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

// A call made while closing is dropped along with its callback. Alpha isn't reset here, so a card
// caught halfway through fading in fades out from where it is.
void TutorialMessagePopupController::Hide(Callback callback) {
    if (_closing) return;
    _closing = true;
    auto self = loom::Handle<TutorialMessagePopupController>(this);
    auto done = [self, callback] {
        if (!self) return;
        // Cleared before the callback, which may therefore show or hide the popup again.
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

// Presses during the fade out are still counted and still stop the button animation; just the
// repeated Hide is ignored.
void TutorialMessagePopupController::OnButtonPressed() {
    ++presses_;
    if (PlayScreen* buttons = _buttonManager.Get()) buttons->StopTutorialAnimatingGameButtons();
    auto self = loom::Handle<TutorialMessagePopupController>(this);
    Hide([self] {
        if (self) self->Owner().SetActive(false);
    });
}
