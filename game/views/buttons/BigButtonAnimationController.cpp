/*
 * Opens and closes a button by playing a clip while fading its captions and body, and colours it
 * for the current scheme. Opening and closing exclude each other: starting one resets the other's
 * flag and drops its waiting callbacks uncalled. A repeated request during the same animation only
 * joins the list of waiters. Colour changes keep the current alpha, so they can arrive during a
 * fade or while the button is hidden.
 */
#include "game/views/buttons/BigButtonAnimationController.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/anim/StandardClips.h"
#include "engine/runtime/SceneObject.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/buttons/UIButton.h"
#include "game/views/ColorManager.h"

// The event holds a pointer to this object, so the registration has to go before the object does.
BigButtonAnimationController::~BigButtonAnimationController() { Subscribe(false); }

// Does nothing if the state already matches, so repeated enabling registers once and the
// destructor may follow OnDisable.
void BigButtonAnimationController::Subscribe(bool on) {
    if (on == subscribed_) return;
    subscribed_ = on;
    if (on) StatePersister::OnNeedToChangeColorScheme.Add({this, &BigButtonAnimationController::OnSchemeEvent});
    else StatePersister::OnNeedToChangeColorScheme.Remove({this, &BigButtonAnimationController::OnSchemeEvent});
}

void BigButtonAnimationController::Awake() {
    if (Toolbox* toolbox = Toolbox::Instance()) _sp = toolbox->statePersister.Get();
    // Only without an assigned player does the button set up its own. Clips already present under
    // the two names are kept, and the standard ones merely fill the gaps.
    if (!_buttonSkeleton) {
        auto* player = GetComponent<loom::ClipPlayer>();
        if (!player) player = Owner().AddComponent<loom::ClipPlayer>();
        if (!player->FindClip(kOpenAnimation)) player->AddClip(loom::StandardClips::OpenButton());
        if (!player->FindClip(kCloseAnimation)) player->AddClip(loom::StandardClips::CloseButton());
        _buttonSkeleton = player;
    }
    // Captions start invisible; OpenWithAnimation fades them in.
    for (loom::Text* t : Captions()) t->SetAlpha(0);
    SetAnimDurations();
}

void BigButtonAnimationController::OnEnable() {
    Subscribe(true);
    // A disabled button keeps its disabled colour when it is enabled as a component.
    if (!_disabled) SetEnabledColor();
}

void BigButtonAnimationController::OnDisable() { Subscribe(false); }

std::vector<loom::Text*> BigButtonAnimationController::Captions() const {
    std::vector<loom::Text*> out;
    if (loom::Text* t = _buttonText.Get()) out.push_back(t);
    // The main caption may also be in the list; skipping it here stops it from being handled
    // twice.
    for (const auto& h : _buttonTexts)
        if (loom::Text* t = h.Get(); t && t != _buttonText.Get()) out.push_back(t);
    return out;
}

void BigButtonAnimationController::SetAnimDurations() {
    if (loom::ClipPlayer* p = _buttonSkeleton.Get()) {
        _buttonOpenDuration = p->ClipLength(kOpenAnimation);
        _buttonCloseDuration = p->ClipLength(kCloseAnimation);
    }
}

void BigButtonAnimationController::FadeCaptions(float alpha, float duration, float delay) {
    for (loom::Text* t : Captions()) {
        // Ends a fade still running from the opposite animation, which would otherwise compete for
        // the same alpha.
        loom::Tweens::KillTweensOf(t);
        loom::Tw::Fade(t, alpha, duration).SetDelay(delay);
    }
}

void BigButtonAnimationController::Finish(std::vector<Callback>& waiters) {
    std::vector<Callback> calls;
    // The list is emptied before any callback runs, so a callback can open or close the button
    // again and add new waiters without disturbing this loop.
    calls.swap(waiters);
    for (auto& c : calls)
        if (c) c();
}

void BigButtonAnimationController::OpenWithAnimation(Callback onComplete, bool fadein, float timeScale) {
    if (_opening) {
        // Already opening: this caller hears back when the running opening ends.
        openWaiters_.push_back(std::move(onComplete));
        return;
    }
    _opening = true;
    _closing = false;
    // Callers waiting for an interrupted close are dropped, not called.
    closeWaiters_.clear();
    openWaiters_.push_back(std::move(onComplete));
    loom::ClipPlayer* player = _buttonSkeleton.Get();
    if (player) player->ResetToStart(kOpenAnimation);
    SetAnimDurations();
    if (fadein)
        if (loom::Graphic* body = _buttonBody.Get()) {
            loom::Tweens::KillTweensOf(body);
            loom::Tw::Fade(body, 1, 0.2f);
        }
    // Captions wait for the first half of the clip and fade in during the second. A 0.6 second
    // clip at normal speed gives a 0.3 second wait and a 0.3 second fade.
    const float half = _buttonOpenDuration / 2;
    FadeCaptions(1, half, half);
    // Holds a handle instead of this, because the component may be gone when the clip ends.
    auto done = [self = loom::Handle<BigButtonAnimationController>(this)] {
        if (!self) return;
        if (UIButton* b = self->_button.Get()) b->SetInteractable(true);
        self->opened = true;
        self->_opening = false;
        self->Finish(self->openWaiters_);
    };
    // With no player, or if the clip cannot start, the end state is applied at once, so the
    // callbacks still run.
    if (!player || !player->Play(kOpenAnimation, false, timeScale, done)) done();
}

void BigButtonAnimationController::CloseWithAnimation(Callback onComplete, bool fadeout, float timeScale) {
    if (_closing) {
        closeWaiters_.push_back(std::move(onComplete));
        return;
    }
    _opening = false;
    _closing = true;
    openWaiters_.clear();
    closeWaiters_.push_back(std::move(onComplete));
    loom::ClipPlayer* player = _buttonSkeleton.Get();
    if (player) player->ResetToStart(kCloseAnimation);
    SetAnimDurations();
    // Closed state and blocked input apply from the start of the closing clip, whereas opening
    // grants both only at its end.
    opened = false;
    if (UIButton* b = _button.Get()) b->SetInteractable(false);
    const float half = _buttonCloseDuration / 2;
    if (fadeout)
        if (loom::Graphic* body = _buttonBody.Get()) {
            loom::Tweens::KillTweensOf(body);
            loom::Tw::Fade(body, 0, half).SetDelay(half);
        }
    // Captions go first: for a 0.6 second clip they are gone after 0.2 seconds, while the body
    // starts to fade at 0.3.
    FadeCaptions(0, _buttonCloseDuration / 3, 0);
    auto done = [self = loom::Handle<BigButtonAnimationController>(this)] {
        if (!self) return;
        self->_closing = false;
        self->Finish(self->closeWaiters_);
    };
    if (!player || !player->Play(kCloseAnimation, false, timeScale, done)) done();
}

void BigButtonAnimationController::UpdateColor() {
    if (_disabled) SetDisabledColor();
    else SetEnabledColor();
}

void BigButtonAnimationController::SetEnabledColor() {
    if (_fixedColor) return;
    const auto palette = ColorManager::Palette();
    const bool light = ColorManager::CurrentScheme(_sp) == ColorManager::Scheme::Light;
    // The inverse flag swaps the pair. A light scheme gives light captions on a dark body, and
    // with the flag set dark captions on a light body; the dark scheme is the other way round.
    const bool lightCaptions = light != _inverseColor;
    const loom::Color captionColor = lightCaptions ? palette.lightColor : palette.darkColor;
    const loom::Color bodyColor = lightCaptions ? palette.darkColor : palette.lightColor;
    // The main caption's alpha is applied to each caption, so recolouring does not reveal hidden
    // text.
    const float captionAlpha = _buttonText ? _buttonText->Alpha() : 0;
    for (loom::Text* t : Captions()) t->SetColor(captionColor.WithAlpha(captionAlpha));
    if (loom::Graphic* body = _buttonBody.Get()) body->SetColor(bodyColor.WithAlpha(body->Alpha()));
}

// Only the body changes; the captions keep their colours.
void BigButtonAnimationController::SetDisabledColor() {
    if (_fixedColor) return;
    if (loom::Graphic* body = _buttonBody.Get())
        body->SetColor(ColorManager::Palette().disabledColor.WithAlpha(body->Alpha()));
}

// Changes the flag and the colours, but not whether the button accepts input.
void BigButtonAnimationController::SetDisabled(bool disabled) {
    if (disabled == _disabled) return;
    _disabled = disabled;
    if (disabled) SetDisabledColor();
    else SetEnabledColor();
}

// The body stays hidden through later recolouring, which keeps its alpha, until an opening with
// fadein brings it back.
void BigButtonAnimationController::HideBG() {
    if (loom::Graphic* body = _buttonBody.Get()) body->SetAlpha(0);
}

std::string BigButtonAnimationController::ButtonText() const { return _buttonText ? _buttonText->GetText() : std::string(); }

// Writes the main caption only; the texts in _buttonTexts keep their content.
void BigButtonAnimationController::SetButtonText(const std::string& text) {
    if (_buttonText) _buttonText->SetText(text);
}
