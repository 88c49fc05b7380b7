/*
 * Drives one button through its states, captions, colours, opening and closing. A state setter
 * stores the state and writes the caption while it is hidden; MainButtonOpen then scales the
 * button up, plays the open clip and fades the caption in. Timed steps live in the single sequence
 * _seq, which each open or close replaces, so callbacks of an earlier animation cannot fire into a
 * later one. onScreen_ makes a repeated open or close do nothing. Recolouring never raises an
 * alpha, so a hidden button stays hidden.
 */
#include "screens/main/MainButtonController.h"

#include <algorithm>

#include "engine/anim/ClipPlayer.h"
#include "engine/anim/StandardClips.h"
#include "engine/os/Os.h"
#include "engine/runtime/SceneObject.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/services/Localization.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/buttons/UIButton.h"
#include "game/views/ColorManager.h"

MainButtonController::~MainButtonController() {
    Subscribe(false);
    KillSequence();
}

// The handlers are bound to this object and the events are static, so they must be removed before
// it goes. subscribed_ lets enable, disable, destroy and the destructor all call here without
// adding or removing a handler twice.
void MainButtonController::Subscribe(bool on) {
    if (on == subscribed_) return;
    subscribed_ = on;
    if (on) {
        StatePersister::OnNeedToChangeColorScheme.Add({this, &MainButtonController::MainButtonResetColor});
        StatePersister::OnLanguageChanged.Add({this, &MainButtonController::OnLanguageChanged});
    } else {
        StatePersister::OnNeedToChangeColorScheme.Remove({this, &MainButtonController::MainButtonResetColor});
        StatePersister::OnLanguageChanged.Remove({this, &MainButtonController::OnLanguageChanged});
    }
}

void MainButtonController::Awake() {
    SingletonBehaviour::Awake();
    if (Toolbox* toolbox = Toolbox::Instance()) _sp = toolbox->statePersister.Get();
    // A player set beforehand is used as it is. Otherwise one is found or added on this object and
    // given only the clips it lacks, so the two lengths read below have clips to come from.
    if (!_mainButton) {
        auto* player = GetComponent<loom::ClipPlayer>();
        if (!player) player = Owner().AddComponent<loom::ClipPlayer>();
        if (!player->FindClip(OPEN_BUTTON_ANIMATION)) player->AddClip(loom::StandardClips::OpenButton());
        if (!player->FindClip(CLOSE_BUTTON_ANIMATION)) player->AddClip(loom::StandardClips::CloseButton());
        _mainButton = player;
    }
    if (!_mainButtonRT) _mainButtonRT = Owner().TransformAs<loom::RectTransform>();
    _buttonOpenDuration = _mainButton->ClipLength(OPEN_BUTTON_ANIMATION);
    _buttonCloseDuration = _mainButton->ClipLength(CLOSE_BUTTON_ANIMATION);
    // Closing runs at twice the normal clip speed: 2 * 1.5 = 3 with the default _animTS. Later
    // code divides by this value and by _animTS, so _animTS must not be zero.
    _buttonAnimationSpeedUp = 2 * _animTS;
    // Starts shrunk and transparent, so nothing shows until MainButtonOpen scales and fades the
    // button in.
    if (loom::RectTransform* rt = _mainButtonRT.Get()) rt->SetLocalScale({0, 0, 0});
    if (loom::Graphic* body = _mainButtonBody.Get()) body->SetAlpha(0);
}

void MainButtonController::OnEnable() {
    Subscribe(true);
    if (!firstEnable_) return;
    firstEnable_ = false;
    loom::Canvas* canvas = _mainCanvas.Get();
    if (!canvas) canvas = GetComponentInParent<loom::Canvas>();
    // Turns pixels into canvas units: 1080 pixels at a scale factor of 1.5 give 720. With no
    // canvas, or a factor of zero or less, the pixel width is kept.
    const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1;
    _screenWidth = static_cast<float>(loom::Screen::Width()) / scale;
    MainButtonResetColor();
}

void MainButtonController::OnDisable() { Subscribe(false); }

void MainButtonController::OnDestroy() {
    Subscribe(false);
    KillSequence();
    SingletonBehaviour::OnDestroy();
}

// ---- States and captions ------------------------------------------------------------------------

void MainButtonController::SetupButton(State state) {
    // Each call leaves the caption at alpha 0, also for states that keep their words. ShowText
    // brings it back, as the open and close-open sequences do at their end.
    HideText();
    switch (state) {
        case State::Daily: SetText(Localization::GetTranslation("UI/Play")); break;
        case State::Home:
            if (_sp && _sp->GDPRShowed())
                SetText(Localization::ReplaceParameter(Localization::GetTranslation("UI/LevelIndex"), "LVLNUM",
                                                       std::to_string(_sp->CurrentLevel())));
            else SetText(Localization::GetTranslation("UI/Play"));
            break;
        case State::Cook: SetText(Localization::GetTranslation("UI/Cook")); break;
        case State::Claim: SetText(Localization::GetTranslation("UI/Claim")); break;
        default: break;  // Cooking and Kitchen keep the caption
    }
}

void MainButtonController::SetDailyState() {
    _buttonState = State::Daily;
    SetupButton(_buttonState);
    viewState = TvConstants::StartSceneViewState::Daily;
}

void MainButtonController::SetHomeState() {
    _buttonState = State::Home;
    SetupButton(_buttonState);
    SetInteractable(true);
    viewState = TvConstants::StartSceneViewState::Home;
}

// Sets the Kitchen view whatever state is passed, so Daily and Home have to go through their own
// setters to get the matching viewState.
void MainButtonController::SetState(State state) {
    _buttonState = state;
    SetupButton(_buttonState);
    viewState = TvConstants::StartSceneViewState::Kitchen;
}

void MainButtonController::SetCookState() { SetState(State::Cook); }
void MainButtonController::SetClaimState() { SetState(State::Claim); }
void MainButtonController::SetCookingState() { SetState(State::Cooking); }
void MainButtonController::SetKitchenState() { SetState(State::Kitchen); }
// Only the view changes here; the button state and caption stay, so a press still reports the
// earlier state.
void MainButtonController::SetMissionState() { viewState = TvConstants::StartSceneViewState::Missions; }

bool MainButtonController::IsKitchenState() const {
    return _buttonState == State::Cook || _buttonState == State::Cooking || _buttonState == State::Claim ||
           _buttonState == State::Kitchen;
}

void MainButtonController::ActivateButton(bool isFromDaily) {
    // The flag comes first because MainButtonOpen returns while it is unset, and the state
    // precedes the opening so that the caption is written before it fades in.
    if (_sp) _sp->SetMainButtonActivated(true);
    if (_mainButton) _mainButton->SetEnabled(true);
    if (isFromDaily) SetDailyState();
    else SetHomeState();
    MainButtonOpen();
}

// ---- Caption ------------------------------------------------------------------------------------

float MainButtonController::CaptionAlpha() const { return _buttonText ? _buttonText->Alpha() : 0; }

void MainButtonController::ShowText() {
    if (loom::Text* t = _buttonText.Get()) {
        loom::Tweens::KillTweensOf(t);
        loom::Tw::Fade(t, 1, _timeOnTextAppear).SetEase(loom::Ease::OutExpo);
    }
}

void MainButtonController::HideText() {
    if (loom::Text* t = _buttonText.Get()) {
        loom::Tweens::KillTweensOf(t);
        t->SetAlpha(0);
    }
}

void MainButtonController::ResetText() { SetText(""); }

void MainButtonController::SetText(const std::string& value) {
    if (_buttonText) _buttonText->SetText(value);
}

std::string MainButtonController::Text() const { return _buttonText ? _buttonText->GetText() : std::string(); }

// ---- Open and close -----------------------------------------------------------------------------

void MainButtonController::KillSequence() {
    if (_seq) _seq->Kill();
    _seq.reset();
}

void MainButtonController::CompleteBodyTweens() {
    // Passing true finishes running tweens at their end values, so the next scale or fade starts
    // from a settled button and not from halfway.
    if (loom::RectTransform* rt = _mainButtonRT.Get()) loom::Tweens::KillTweensOf(rt, true);
    if (loom::Graphic* body = _mainButtonBody.Get()) loom::Tweens::KillTweensOf(body, true);
}

void MainButtonController::MainButtonOpen() {
    if (!_sp || !_sp->MainButtonActivated() || onScreen_) return;
    onScreen_ = true;
    KillSequence();
    CompleteBodyTweens();
    if (loom::RectTransform* rt = _mainButtonRT.Get()) loom::Tw::Scale(rt, 1.0f, _onFadeTime);
    if (loom::Graphic* body = _mainButtonBody.Get()) loom::Tw::Fade(body, 1, _onFadeTime / 2);
    auto self = loom::Handle<MainButtonController>(this);
    auto& seq = loom::Tweens::NewSequence();
    // The clip waits for a part of the close time: with a 0.6 s close clip and the defaults, 0.6 /
    // 3 * 0.5 = 0.1 s. The caption starts to fade in 0.6 / 2 = 0.3 s after that.
    seq.AppendInterval(_buttonCloseDuration / _buttonAnimationSpeedUp * _beforeFadeTime)
        .AppendCallback([self] {
            if (self && self->_mainButton) self->_mainButton->Play(OPEN_BUTTON_ANIMATION, false, self->_animTS);
        })
        .AppendInterval(_timeBeforeTextAppear / 2)
        .AppendCallback([self] {
            if (self) self->ShowText();
        });
    loom::Tw::BelongTo(seq, this);
    _seq = seq.Ref();
}

void MainButtonController::MainButtonClose() {
    if (!onScreen_) return;
    onScreen_ = false;
    KillSequence();
    CompleteBodyTweens();
    // The words are cleared, not just hidden, so a state setter or SetText must supply a caption
    // before the next opening.
    ResetText();
    HideText();
    if (_mainButton) _mainButton->Play(CLOSE_BUTTON_ANIMATION, false, _buttonAnimationSpeedUp);
    auto self = loom::Handle<MainButtonController>(this);
    auto& seq = loom::Tweens::NewSequence();
    seq.AppendInterval(_buttonCloseDuration / _buttonAnimationSpeedUp * _beforeFadeTime).AppendCallback([self] {
        if (!self) return;
        if (loom::Graphic* body = self->_mainButtonBody.Get()) loom::Tw::Fade(body, 0, self->_onFadeTime);
        if (loom::RectTransform* rt = self->_mainButtonRT.Get()) loom::Tw::Scale(rt, 0.0f, self->_onFadeTime);
    });
    loom::Tw::BelongTo(seq, this);
    _seq = seq.Ref();
}

void MainButtonController::MainButtonClose(int /*side*/, std::function<void()> callback) {
    // A button that is already closed returns here and the callback is not run, so callers can
    // count on it only while the button is on screen.
    if (!onScreen_) return;
    MainButtonClose();
    // Drops the sequence the plain close has just made, before its fade and shrink can start. The
    // new one waits for the whole clip: 0.6 / 3 = 0.2 s for a 0.6 s clip.
    KillSequence();
    auto& seq = loom::Tweens::NewSequence();
    seq.AppendInterval(_buttonCloseDuration / _buttonAnimationSpeedUp).AppendCallback([callback] {
        if (callback) callback();
    });
    loom::Tw::BelongTo(seq, this);
    _seq = seq.Ref();
}

void MainButtonController::MainButtonCloseOpen() {
    KillSequence();
    if (loom::RectTransform* rt = _mainButtonRT.Get()) loom::Tweens::KillTweensOf(rt, true);
    if (_mainButton) {
        _mainButton->Play(CLOSE_BUTTON_ANIMATION, false, _animTS);
        // The opening starts _delayCloseOpen after the closing did.
        const float closeShown = _buttonCloseDuration / _animTS;
        // The queued gap counts from the end of the closing clip: 0.6 s of clip at speed 1.5 takes
        // 0.4 s, leaving about 0.11 s of the 0.511 s delay. A closing longer than the delay gives
        // a gap of 0.
        _mainButton->Queue(OPEN_BUTTON_ANIMATION, false, std::max(0.0f, _delayCloseOpen - closeShown), _animTS);
    }
    auto self = loom::Handle<MainButtonController>(this);
    auto& seq = loom::Tweens::NewSequence();
    seq.AppendInterval(_timeBeforeTextAppear).AppendCallback([self] {
        if (self) self->ShowText();
    });
    loom::Tw::BelongTo(seq, this);
    _seq = seq.Ref();
}

// ---- Colours and press --------------------------------------------------------------------------

void MainButtonController::MainButtonResetColor() {
    const auto palette = ColorManager::Palette();
    const bool light = ColorManager::CurrentScheme(_sp) == ColorManager::Scheme::Light;
    // Cooking keeps the disabled look through a scheme change, so this returns before the normal
    // colours are applied.
    if (_buttonState == State::Cooking) {
        _buttonColor = palette.disabledColor;
        if (loom::Graphic* body = _mainButtonBody.Get()) body->SetColor(_buttonColor.WithAlpha(body->Alpha()));
        SetDisabledTextColor();
        return;
    }
    _textColor = light ? palette.lightColor : palette.darkColor;
    _buttonColor = light ? palette.darkColor : palette.lightColor;
    if (loom::Text* t = _buttonText.Get()) t->SetColor(_textColor.WithAlpha(t->Alpha()));
    if (loom::Graphic* body = _mainButtonBody.Get()) body->SetColor(_buttonColor.WithAlpha(body->Alpha()));
}

void MainButtonController::MainButtonSetDisabledColor() {
    _buttonColor = ColorManager::Palette().disabledColor;
    if (loom::Graphic* body = _mainButtonBody.Get()) body->SetColor(_buttonColor.WithAlpha(body->Alpha()));
    SetDisabledTextColor();
}

void MainButtonController::SetDisabledTextColor() {
    const bool light = ColorManager::CurrentScheme(_sp) == ColorManager::Scheme::Light;
    _textColor = ColorManager::Palette().lightColor;
    // In the dark look the disabled caption is made fully transparent; in the light look it keeps
    // the alpha it had.
    if (loom::Text* t = _buttonText.Get()) t->SetColor(_textColor.WithAlpha(light ? t->Alpha() : 0));
}

bool MainButtonController::Interactable() const { return _button && _button->Interactable(); }

void MainButtonController::SetInteractable(bool value) {
    if (_button) _button->SetInteractable(value);
}

void MainButtonController::ButtonPressed() {
    loom::Os::Haptic(loom::HapticStrength::Medium);
    buttonEvents.Invoke(_buttonState);
}

void MainButtonController::OnLanguageChanged() {
    // SetupButton hides the caption as it rewrites it, so a shown button has to replay its clips
    // to get the caption faded back in.
    SetupButton(_buttonState);
    // A hidden button only takes the new caption: replaying its clips would show it.
    if (onScreen_) MainButtonCloseOpen();
}
