#pragma once

#include <functional>
#include <vector>

#include "core/helpers/SingletonBehaviour.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/tween/Tween.h"
#include "screens/main/MainButtonController.h"

namespace loom {
class RectTransform;
class SceneObject;
}  // namespace loom

// The bar of buttons along the top of both scenes (help, menu, coins, back, close). Each screen state
// decides which buttons are on screen; buttons slide in from above and out upwards. A popup state
// (the extra-words popup) saves the state under it and restores it when the popup closes, running the
// popup's opening action on entry and its closing action on the way back. One live bar, reached
// through Instance() (made on demand under "AutoSingletons" while none was ever placed; InstanceIfExist
// never makes one). Every button reference may be left unset.
class TopMenuBarController : public Modules::General::SingletonBehaviour<TopMenuBarController> {
public:
    using State = MainButtonController::State;
    using Callback = std::function<void()>;

    static constexpr float HIDE_POS_Y = 300;   // anchored y of a hidden button
    static constexpr float SHOW_POS_Y = -100;  // anchored y of a shown button
    static constexpr float kAppearDelay = 0.25f;
    static constexpr float kAppearDuration = 1;
    static constexpr float kHideDuration = 0.2f;

    ~TopMenuBarController() override;


    loom::Handle<loom::RectTransform> _helpButton;
    loom::Handle<loom::RectTransform> _menuButton;
    loom::Handle<loom::RectTransform> _coinsButton;
    loom::Handle<loom::RectTransform> _backButton;
    loom::Handle<loom::RectTransform> _closeButton;
    loom::Handle<loom::SceneObject> _coinsLevelText;
    // While set, the close button does nothing.
    bool disableClosePopupButton = false;

    void SetState(State state, bool forceRefresh = false);
    void SetDailyState(bool forceRefresh = false) { SetState(State::Daily, forceRefresh); }
    void SetHomeState() { SetState(State::Home); }
    void SetMissionsState() { SetState(State::Missions); }
    void SetKitchenState() { SetState(State::Kitchen); }
    void SetMainState() { SetState(State::Main); }
    void SetWinPopupState() { SetState(State::WinPopup); }
    void SetWinPopupDailyPuzzleState() { SetState(State::WinPopupDailyPuzzle); }
    void SetExtraWordsPopupState(Callback openCallback, Callback closeCallback);
    void PopupClose();

    bool CoinsOnScreen() const { return _coinsOnScreen; }
    bool MenuOnScreen() const { return _menuOnScreen; }
    bool BackOnScreen() const { return _backOnScreen; }
    bool CloseOnScreen() const { return _closeOnScreen; }
    State CurrentState() const { return _state; }
    std::size_t SavedStates() const { return _prevState.size(); }
    std::size_t PendingCloseActions() const { return _closeCallback.size(); }
    void PlayButtonSound();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    enum Slot { kHelp, kMenu, kCoins, kBack, kClose, kSlots };
    void UpdateCoins();
    void ProcessCallBacks();
    void DelayedCall(Slot slot, bool moreDelay);
    void Appear(Slot slot);
    void Disappear(Slot slot);
    void AppearHelper() { DelayedCall(kHelp, false); }
    void DisappearHelper() { Disappear(kHelp); }
    void AppearMenu() { DelayedCall(kMenu, false); }
    void DisappearMenu() { Disappear(kMenu); }
    void AppearCoins() { DelayedCall(kCoins, false); }
    void DisappearCoins() { Disappear(kCoins); }
    void AppearBack() { DelayedCall(kBack, false); }
    void DisappearBack() { Disappear(kBack); }
    void AppearClose() { DelayedCall(kClose, false); }
    void DisappearClose() { Disappear(kClose); }
    loom::RectTransform* Button(Slot slot) const;
    bool* Flag(Slot slot);


    State _state = State::Undefined;
    std::vector<State> _prevState;
    std::vector<Callback> _closeCallback;
    Callback _openCallback;
    bool _openPending = false;
    bool _menuOnScreen = false, _coinsOnScreen = false, _backOnScreen = false, _closeOnScreen = false;
    loom::TweenPtr _tweeners[kSlots];
    loom::TweenPtr _pendingAppear[kSlots];
};
