/*
 * Slides the top bar's buttons between a shown and a hidden height as the screen state changes.
 * SetState picks the buttons for a state; Appear and Disappear move one slot each, with
 * DelayedCall as a wait before Appear. The slot indexes both the pending timers and the running
 * tweens, while the on-screen flags stop a button from being moved to where it already is. Popups
 * use two stacks, the states to return to and the close callbacks, each taken from its newest
 * entry.
 */
#include "screens/main/TopMenuBarController.h"

#include "engine/runtime/SceneObject.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/services/SoundManager.h"
#include "game/state/Toolbox.h"

TopMenuBarController::~TopMenuBarController() {
    for (auto& t : _pendingAppear)
        if (t) t->Kill();
    for (auto& t : _tweeners)
        if (t) t->Kill();
}

void TopMenuBarController::Awake() { SingletonBehaviour::Awake(); }

void TopMenuBarController::OnDestroy() { SingletonBehaviour::OnDestroy(); }

loom::RectTransform* TopMenuBarController::Button(Slot slot) const {
    switch (slot) {
        case kHelp: return _helpButton.Get();
        case kMenu: return _menuButton.Get();
        case kCoins: return _coinsButton.Get();
        case kBack: return _backButton.Get();
        case kClose: return _closeButton.Get();
        default: return nullptr;
    }
}

bool* TopMenuBarController::Flag(Slot slot) {
    switch (slot) {
        case kMenu: return &_menuOnScreen;
        case kCoins: return &_coinsOnScreen;
        case kBack: return &_backOnScreen;
        case kClose: return &_closeOnScreen;
        default: return nullptr;  // the help button keeps no flag
    }
}

void TopMenuBarController::SetState(State state, bool forceRefresh) {
    // Forgetting the current state lets a repeat of the same state pass the check below.
    if (forceRefresh) _state = State::Undefined;
    if (state == _state) return;
    // Stored before UpdateCoins, which reads _state and runs popup callbacks; those callbacks
    // therefore run before the buttons are told to move.
    _state = state;
    UpdateCoins();
    switch (state) {
        case State::Daily:
        case State::Kitchen:
            AppearHelper(); AppearMenu(); AppearCoins(); DisappearBack(); DisappearClose();
            break;
        case State::Home:
        case State::Missions:
            DisappearHelper(); AppearMenu(); AppearCoins(); DisappearBack(); DisappearClose();
            break;
        case State::Main:
            DisappearHelper(); AppearMenu(); AppearCoins(); AppearBack(); DisappearClose();
            break;
        case State::ExtraWordsPopup:
            DisappearHelper(); DisappearMenu(); AppearCoins(); DisappearBack(); AppearClose();
            break;
        case State::WinPopup:
            DisappearHelper(); DisappearMenu(); DisappearCoins(); DisappearBack(); DisappearClose();
            break;
        case State::WinPopupDailyPuzzle:
            DisappearHelper(); DisappearMenu(); AppearCoins(); DisappearBack(); DisappearClose();
            break;
        default: break;  // Undefined, Cook, Cooking, Claim change no button
    }
}

void TopMenuBarController::UpdateCoins() {
    if (loom::SceneObject* level = _coinsLevelText.Get()) {
        if (_state == State::WinPopupDailyPuzzle) level->SetActive(false);
        else if (_state == State::Main) level->SetActive(true);
    }
    if (loom::RectTransform* coins = _coinsButton.Get()) {
        loom::LayoutRebuilder::ForceRebuildLayoutImmediate(coins);
        loom::LayoutRebuilder::ForceRebuildLayoutImmediate(coins);
    }
    ProcessCallBacks();
}

void TopMenuBarController::ProcessCallBacks() {
    // One call runs at most one callback, and a pending opening goes first, so the close callback
    // stored with it waits for a later state change. Each is taken out of its place before it is
    // called, so a callback that changes the state again does not run itself twice.
    if (_openPending) {
        _openPending = false;
        Callback open = std::move(_openCallback);
        _openCallback = nullptr;
        if (open) open();
        return;
    }
    if (!_closeCallback.empty()) {
        Callback close = std::move(_closeCallback.back());
        _closeCallback.pop_back();
        if (close) close();
    }
}

void TopMenuBarController::SetExtraWordsPopupState(Callback openCallback, Callback closeCallback) {
    _openCallback = openCallback ? std::move(openCallback) : Callback([] {});
    _openPending = true;
    _closeCallback.push_back(std::move(closeCallback));
    // Opened from Main, this stores Main and the popup state runs openCallback. PopupClose later
    // returns to Main, and that change runs closeCallback. Nested popups unwind in the reverse
    // order.
    _prevState.push_back(_state);
    SetState(State::ExtraWordsPopup);
}

void TopMenuBarController::PopupClose() {
    if (disableClosePopupButton || _prevState.empty()) return;
    const State previous = _prevState.back();
    _prevState.pop_back();
    SetState(previous);
}

void TopMenuBarController::DelayedCall(Slot slot, bool moreDelay) {
    // A second request keeps the first timer, even when it asks for the longer delay.
    if (_pendingAppear[slot] && _pendingAppear[slot]->IsActive()) return;  // already on its way
    auto self = loom::Handle<TopMenuBarController>(this);
    auto& call = loom::Tweens::DelayedCall(moreDelay ? 0.5f : kAppearDelay, [self, slot] {
        if (self) self->Appear(slot);
    });
    loom::Tw::BelongTo(call, this);
    _pendingAppear[slot] = call.Ref();
}

void TopMenuBarController::Appear(Slot slot) {
    _pendingAppear[slot].reset();
    bool* flag = Flag(slot);
    // The help slot has no flag, so its tween is started again each time.
    if (flag && *flag) return;
    if (flag) *flag = true;
    loom::RectTransform* button = Button(slot);
    if (!button) return;
    if (auto& running = _tweeners[slot]) {
        // A running coins tween jumps to its end before the new one starts, while other buttons go
        // on from where they were stopped.
        if (slot == kCoins) running->Complete();
        else running->Kill();
    }
    _tweeners[slot] = loom::Tw::AnchorPosY(button, SHOW_POS_Y, kAppearDuration).SetEase(loom::Ease::OutBack).Ref();
}

void TopMenuBarController::Disappear(Slot slot) {
    // A hide cancels an appearance still waiting for its delay, so the button stays hidden.
    if (_pendingAppear[slot]) {
        _pendingAppear[slot]->Kill();
        _pendingAppear[slot].reset();
    }
    bool* flag = Flag(slot);
    // Appear raises the flag once the wait is over, so a button hidden while still waiting needs
    // no tween. Help has no flag and gets the hide tween each time.
    if (flag && !*flag) return;
    if (flag) *flag = false;
    loom::RectTransform* button = Button(slot);
    if (!button) return;
    if (_tweeners[slot]) _tweeners[slot]->Kill();
    _tweeners[slot] = loom::Tw::AnchorPosY(button, HIDE_POS_Y, kHideDuration).SetEase(loom::Ease::InBack).Ref();
}

void TopMenuBarController::PlayButtonSound() {
    if (Toolbox* toolbox = Toolbox::Instance())
        if (SoundManager* sound = toolbox->soundManager.Get()) sound->PlayButtonSound();
}
