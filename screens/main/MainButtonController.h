#pragma once

#include <cstdint>
#include <string>

#include "core/helpers/SingletonBehaviour.h"
#include "core/system/Event.h"
#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/tween/Tween.h"
#include "game/content/TvConstants.h"

namespace loom {
class Canvas;
class ClipPlayer;
class Graphic;
class RectTransform;
class Text;
}  // namespace loom
class UIButton;
class StatePersister;

// The big round button at the bottom of the start scene: opened by the clip "open_button", closed by
// "close_button", its caption fading in after the opening. Its state says what it stands for on the
// current page; a press gives a medium haptic tap and raises buttonEvents with the state (the listeners
// decide). It never opens before StatePersister::MainButtonActivated is set. One live instance, reached
// through Instance() (made on demand under "AutoSingletons" while none was ever placed).
class MainButtonController : public Modules::General::SingletonBehaviour<MainButtonController> {
public:
    // The button's and the top bar's screen states.
    enum class State : std::int32_t {
        Undefined = 0,
        Daily = 1,
        Home = 2,
        Cook = 3,
        Cooking = 4,
        Claim = 5,
        Missions = 6,
        Kitchen = 9,
        Main = 10,
        ExtraWordsPopup = 11,
        WinPopup = 13,
        WinPopupDailyPuzzle = 14,
    };

    static constexpr const char* OPEN_BUTTON_ANIMATION = "open_button";
    static constexpr const char* CLOSE_BUTTON_ANIMATION = "close_button";

    ~MainButtonController() override;

    // The live button, or nullptr.

    // Raised on every press with the button's state.
    static inline Modules::General::Event<void(State)> buttonEvents;

    // Scene references (made on the object when left unset: a clip player with the standard clips).
    loom::Handle<loom::Canvas> _mainCanvas;
    loom::Handle<loom::RectTransform> _mainButtonRT;
    loom::Handle<loom::ClipPlayer> _mainButton;
    loom::Handle<loom::Graphic> _mainButtonBody;
    loom::Handle<loom::Text> _buttonText;
    loom::Handle<UIButton> _button;
    float _timeBeforeTextAppear = 0.6f;
    float _timeOnTextAppear = 0.5f;
    float _beforeFadeTime = 0.5f;
    float _onFadeTime = 0.3f;
    float _animTS = 1.5f;
    float _delayCloseOpen = 0.51133335f;
    TvConstants::StartSceneViewState viewState = TvConstants::StartSceneViewState::Daily;

    // First activation from the start scene: persists MainButtonActivated, enters Daily or Home, opens.
    void ActivateButton(bool isFromDaily);

    void SetDailyState();
    void SetHomeState();
    void SetCookState();
    void SetClaimState();
    void SetCookingState();
    void SetKitchenState();
    void SetMissionState();
    void SetState(State state);
    bool IsKitchenState() const;
    bool IsCookingState() const { return _buttonState == State::Cooking; }
    State ButtonState() const { return _buttonState; }
    void SetButtonState(State state) { SetState(state); }

    void MainButtonOpen();
    void MainButtonClose();
    // Closes, then after the close animation runs `callback` (the side is not used; the body stays).
    void MainButtonClose(int side, std::function<void()> callback);
    void MainButtonCloseOpen();
    void ShowText();
    void HideText();
    void ResetText();
    void SetText(const std::string& value);
    std::string Text() const;

    void MainButtonResetColor();
    void MainButtonSetDisabledColor();
    void SetDisabledTextColor();
    bool Interactable() const;
    void SetInteractable(bool value);

    void ButtonPressed();

    bool MainButtonOnScreen() const { return onScreen_; }
    float OpenDuration() const { return _buttonOpenDuration; }
    float CloseDuration() const { return _buttonCloseDuration; }
    float ScreenWidth() const { return _screenWidth; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetupButton(State state);
    void OnLanguageChanged();
    void Subscribe(bool on);
    void KillSequence();
    void CompleteBodyTweens();
    float CaptionAlpha() const;


    StatePersister* _sp = nullptr;
    float _buttonCloseDuration = 0;
    float _buttonOpenDuration = 0;
    float _screenWidth = 0;
    State _buttonState = State::Undefined;
    float _buttonAnimationSpeedUp = 3;
    loom::TweenPtr _seq;
    loom::Color _textColor;
    loom::Color _buttonColor;
    bool onScreen_ = false;
    bool subscribed_ = false;
    bool firstEnable_ = true;
};
