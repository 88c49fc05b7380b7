/*
 * Drives the popup from its appearance to its destruction. Setup parks the pictures to the left,
 * chooses the opening page and fills in text and buttons; when the appear clip ends, Appeared
 * slides that page's picture in. Later page changes go through SwitchToHelpIndex, which moves the
 * pictures, fires an animator trigger and refreshes text, buttons and dots. Closing sets closing_,
 * after which button presses are ignored, and the object is destroyed when the shrink finishes.
 */
#include "screens/help/HelpPopupController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/Localization.h"
#include "game/services/SoundManager.h"
#include "game/state/Toolbox.h"
#include "game/views/buttons/BigButtonAnimationController.h"
#include "screens/help/HelpPageDots.h"

namespace {

SoundManager* Sound() {
    Toolbox* toolbox = Toolbox::Instance();
    return toolbox ? toolbox->soundManager.Get() : nullptr;
}

// A missing translation shows its key instead of a blank.
std::string Tr(const std::string& term) {
    std::string text = Localization::GetTranslation(term);
    return text.empty() ? term : text;
}

}  // namespace

void HelpPopupController::OnEnable() {
    if (SoundManager* sound = Sound()) sound->PlayPopupSound();
    auto self = loom::Handle<HelpPopupController>(this);
    // May run after the popup is gone or while it is shrinking, so it checks both before sliding a
    // picture in.
    auto appeared = [self] {
        if (self && !self->closing_) self->Appeared();
    };
    loom::ClipPlayer* player = GetComponent<loom::ClipPlayer>();
    // Without a playable clip the same callback runs after 0.2 seconds; otherwise the opening
    // picture would never slide in.
    if (!player || !player->Play("appear", false, 1, appeared))
        loom::Tw::BelongTo(loom::Tweens::DelayedCall(0.2f, appeared), &Owner());
}

void HelpPopupController::OnDisable() {
    if (SoundManager* sound = Sound()) sound->PlayPopdownSound();
}

loom::RectTransform* HelpPopupController::Picture(int index) const {
    if (index < 0 || index >= PageCount()) return nullptr;
    return _picObjectsRT[static_cast<std::size_t>(index)].Get();
}

void HelpPopupController::FireTrigger(const std::string& trigger) {
    lastTrigger_ = trigger;
    if (loom::Animator* a = animator.Get()) a->SetTrigger(trigger);
}

// Text keys count pages from 0 but triggers count from 1: page 2 shows "HelpTexts/Text2" and fires
// "3Left" or "3Right".
void HelpPopupController::SetPageText() {
    if (loom::Text* text = _text.Get())
        text->SetText(Tr("HelpTexts/Text" + std::to_string(_currentHelpIndex)));
}

void HelpPopupController::Setup(loom::Canvas* canvas, int index) {
    // Converts pixels to canvas units: 1620 pixels at scale 1.5 give 1080. Without a usable canvas
    // the default width stays.
    if (canvas && canvas->ScaleFactor() > 0) screenWidth = canvas->PixelSize().x / canvas->ScaleFactor();
    for (int i = 0; i < PageCount(); ++i)
        if (loom::RectTransform* rt = Picture(i)) rt->SetAnchoredPosition({-screenWidth, 0});
    // A page the popup does not have opens the nearest one.
    index = PageCount() > 0 ? std::clamp(index, 0, PageCount() - 1) : 0;
    // With nine pages, a request for 12 has become 8 here. The count is tested first because
    // std::clamp is undefined when its upper bound is below the lower one.
    helpIndex = _currentHelpIndex = index;
    if (HelpPageDots* dots = _dotsObjectController.Get()) {
        dots->CreateWithPagesNumber(PageCount());
        // The new dots start on page 0, so for index 0 this call does nothing.
        dots->SwitchToPage(index);
    }
    SetPageText();
    UpdateButtons();
}

void HelpPopupController::Appeared() {
    FireTrigger(std::to_string(helpIndex + 1) + "Left");
    if (loom::RectTransform* rt = Picture(helpIndex)) {
        loom::Tweens::KillTweensOf(rt);
        loom::Tw::AnchorPosX(rt, 0, kAppearSlide);
    }
    auto self = loom::Handle<HelpPopupController>(this);
    if (BigButtonAnimationController* big = _buttonAnimationController.Get())
        big->OpenWithAnimation([self] {
            // Sets the button states again after the opening animation, for whichever page is
            // current by then.
            if (self) self->UpdateButtons();
        }, true, 1);
}

void HelpPopupController::UpdateButtons() {
    const loom::Color white = loom::Color::White();
    // Enables everything first and then switches off the ends, so no state is left over from the
    // previous page. Next stays usable on the last page, where it closes the popup.
    if (loom::Button* b = _leftButton.Get()) b->SetInteractable(true);
    if (loom::Button* b = _rightButton.Get()) b->SetInteractable(true);
    if (loom::Button* b = _nextButton.Get()) b->SetInteractable(true);
    if (loom::Image* i = _leftButtonImg.Get()) i->SetColor(white);
    if (loom::Image* i = _rightButtonImg.Get()) i->SetColor(white);
    if (_currentHelpIndex <= 0) {
        if (loom::Button* b = _leftButton.Get()) b->SetInteractable(false);
        if (loom::Image* i = _leftButtonImg.Get()) i->SetColor(disabledColor);
    }
    const bool last = _currentHelpIndex >= PageCount() - 1;
    if (last) {
        if (loom::Button* b = _rightButton.Get()) b->SetInteractable(false);
        if (loom::Image* i = _rightButtonImg.Get()) i->SetColor(disabledColor);
    }
    if (loom::Text* caption = _nextButtonText.Get()) caption->SetText(Tr(last ? "UI/HelpGotIt" : "UI/Next"));
}

void HelpPopupController::SwitchToHelpIndex(int helpIndexToSwitch) {
    if (helpIndexToSwitch < 0 || helpIndexToSwitch >= PageCount() || helpIndexToSwitch == _currentHelpIndex) return;
    const bool forward = helpIndexToSwitch > _currentHelpIndex;
    loom::RectTransform* current = Picture(_currentHelpIndex);
    loom::RectTransform* target = Picture(helpIndexToSwitch);
    // Stops slides still running from a quick earlier switch, which would otherwise keep moving
    // these pictures against the new positions.
    if (current) loom::Tweens::KillTweensOf(current);
    if (target) loom::Tweens::KillTweensOf(target);
    if (current) {
        // Going forward, the old picture leaves to the left, going back to the right. Its fade
        // takes 0.2 of the slide's 0.4 seconds.
        loom::Tw::AnchorPosX(current, forward ? -screenWidth : screenWidth, kPageSlide);
        // The leaving picture fades as it slides, so it is gone before it crosses the popup's edge.
        if (auto* group = current->Owner().GetComponent<loom::CanvasGroup>()) {
            loom::Tweens::KillTweensOf(group);
            loom::Tw::Fade(group, 0, kPageSlide * 0.5f);
        }
    }
    if (target) {
        // The new picture is placed at the centre at once. Its alpha is restored because an
        // earlier departure may have faded it to 0.
        target->SetAnchoredPosition({0, 0});
        if (auto* group = target->Owner().GetComponent<loom::CanvasGroup>()) {
            loom::Tweens::KillTweensOf(group);
            group->SetAlpha(1);
        }
    }
    FireTrigger(std::to_string(helpIndexToSwitch + 1) + (forward ? "Right" : "Left"));
    // Must change before the next two calls, which both read it.
    _currentHelpIndex = helpIndexToSwitch;
    SetPageText();
    UpdateButtons();
    if (HelpPageDots* dots = _dotsObjectController.Get()) dots->SwitchToPage(helpIndexToSwitch);
}

void HelpPopupController::LeftButtonPressed() {
    if (closing_) return;
    if (SoundManager* sound = Sound()) sound->PlaySliderSound();
    if (_currentHelpIndex > 0) SwitchToHelpIndex(_currentHelpIndex - 1);
}

void HelpPopupController::RightButtonPressed() {
    if (closing_) return;
    if (SoundManager* sound = Sound()) sound->PlaySliderSound();
    if (_currentHelpIndex < PageCount() - 1) SwitchToHelpIndex(_currentHelpIndex + 1);
}

void HelpPopupController::NextButtonPressed() {
    if (closing_) return;
    if (SoundManager* sound = Sound()) sound->PlayButtonSound();
    if (_currentHelpIndex >= PageCount() - 1) BackButtonPressed();
    else SwitchToHelpIndex(_currentHelpIndex + 1);
}

void HelpPopupController::BackButtonPressed() {
    if (closing_) return;
    // Set before the tween starts, so a second press cannot start another close. Nothing resets
    // it: closing is final.
    closing_ = true;
    loom::Transform& t = GetTransform();
    // Ends any tween still acting on this transform, so the shrink has the scale to itself.
    loom::Tweens::KillTweensOf(&t);
    auto self = loom::Handle<loom::SceneObject>(&Owner());
    loom::Tw::Scale(&t, 0.9f, kCloseTime).SetEase(loom::Ease::InBack).OnComplete([self] {
        if (loom::SceneObject* o = self.Get()) loom::Destroy(o);
    });
}
