/*
 * Holds the state of a popup that pays out a box of coins; texts, button flags and progress are
 * read through its getters. OnEnable resets a showing, and UpdateKolvo recounts the payout from
 * the persisted box plus its bonuses. A successful share or video changes the persisted values and
 * recounts; collecting credits the total, empties the box and hides the popup. Delayed actions and
 * the share and video callbacks compare generation_, which rises on each enable and disable, so
 * results from an earlier showing are dropped.
 */
#include "screens/popups/ExtraPopupController.h"

#include <algorithm>

#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Time.h"
#include "game/services/SoundManager.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "screens/popups/WinPopupController.h"

void ExtraPopupController::Awake() {
    Toolbox* toolbox = Toolbox::Instance();
    _sp = toolbox ? toolbox->statePersister.Get() : nullptr;
}

SoundManager* ExtraPopupController::Sm() const {
    Toolbox* toolbox = Toolbox::Instance();
    return toolbox ? toolbox->soundManager.Get() : nullptr;
}

loom::Routine ExtraPopupController::After(float seconds, std::function<void()> action) {
    // Copied before the wait: if the popup is disabled or shown again meanwhile, the numbers
    // differ and the action is skipped.
    const int generation = generation_;
    co_await loom::WaitSeconds{seconds};
    if (generation == generation_ && action) action();
}

loom::Routine ExtraPopupController::ProgressTo(float delay, float to, float duration) {
    if (delay > 0) co_await loom::WaitSeconds{delay};
    // Read after the delay, so the movement starts from the value progress has by then.
    const float from = progress_;
    float t = 0;
    while (t < duration) {
        co_await loom::NextFrame{};
        t += loom::Time::DeltaTime();
        // The limit keeps a long last frame from overshooting: 1.2 seconds into a duration of 1.0
        // counts as 1. A duration of 0 skips the loop, so there is no division by zero.
        progress_ = from + (to - from) * std::min(t / duration, 1.0f);
    }
    progress_ = to;
    progressRoutine_ = {};
}

void ExtraPopupController::StartProgress(float delay, float to, float duration) {
    // Two routines at once would overwrite each other's progress_, so the running one is stopped
    // first. On an inactive popup the value jumps straight to its target.
    if (progressRoutine_) StopRoutine(progressRoutine_);
    progressRoutine_ = {};
    if (IsActiveAndEnabled()) progressRoutine_ = StartRoutine(ProgressTo(delay, to, duration));
    else progress_ = to;
}

void ExtraPopupController::OnEnable() {
    // Looks the persister up again if the toolbox was not there at Awake.
    if (!_sp) Awake();
    ++generation_;
    if (setTopBarCloseDisabled) setTopBarCloseDisabled(false);
    if (SoundManager* sm = Sm()) sm->PlayPopupSound();
    _closing = false;
    _closingByCollectButton = false;
    videoBonusText_ = std::string("+ ") + std::to_string(StatePersister::VideoExtraWordsReward());
    sharingBonusText_ = std::string("+ ") + std::to_string(StatePersister::ShareReward());
    progress_ = 0;
    UpdateKolvo(true);
    videoShown_ = false;
    if (_sp && _sp->ExtraboxCoins() >= StatePersister::MaxCoinsInExtrabox()) {
        // The video is offered only for a full box whose video bonus is still open, and only while
        // an ad is ready.
        videoShown_ = !_sp->ExtraCoinsVideoViewed() && PopupRewardHooks::Current().IsRewardedAdAvailable();
        sharingShown_ = false;  // no more shares for this scene
    }
    UpdateButtonState();
    // Raised after the update above: it is false at first and after Hide, so that update leaves
    // collect off, and the delayed one 0.3 seconds later can turn it on.
    collectOpen_ = true;
    StartRoutine(After(kButtonOpenTime, [this] { UpdateButtonState(); }));
}

void ExtraPopupController::OnDisable() {
    ++generation_;
    progressRoutine_ = {};
    if (SoundManager* sm = Sm()) sm->PlayPopdownSound();
}

void ExtraPopupController::UpdateKolvo(bool withAnimation) {
    if (!_sp) return;
    const int box = _sp->ExtraboxCoins();
    // The text lists the parts and _kolvo holds their sum. If the limit were 100 and the bonuses
    // 20 and 10, a full box with its video viewed would read "100 + 20 + 10" and pay 130.
    _kolvo = box;
    kolvoText_ = std::to_string(box);
    if (box >= StatePersister::MaxCoinsInExtrabox()) {
        _kolvo += StatePersister::BonusCoinsForFullExtrabox();
        kolvoText_ += std::string(" + ") + std::to_string(StatePersister::BonusCoinsForFullExtrabox());
    }
    if (_sp->ExtraCoinsVideoViewed()) {
        _kolvo += StatePersister::VideoExtraWordsReward();
        kolvoText_ += std::string(" + ") + std::to_string(StatePersister::VideoExtraWordsReward());
    }
    if (withAnimation) {
        // The bar measures the box alone, without bonuses. A share can lift the box above its
        // limit, hence the clamp.
        const float fill =
            std::clamp(static_cast<float>(box) / static_cast<float>(StatePersister::MaxCoinsInExtrabox()), 0.0f, 1.0f);
        StartProgress(1.0f, fill, 1.0f);
    }
}

void ExtraPopupController::UpdateButtonState() { collectEnabled_ = collectOpen_ && _sp && _sp->ExtraboxCoins() > 0; }

void ExtraPopupController::CollectButtonPressed() {
    if (!collectEnabled_ || _closing || !_sp) return;
    // The top bar's close button stays locked until OnDisappearComplete releases it.
    if (setTopBarCloseDisabled) setTopBarCloseDisabled(true);
    if (SoundManager* sm = Sm()) sm->PlayButtonSound();
    // A total of 4 or less gives 1, 5 gives 2 and 23 gives 5.
    const int divisor = _kolvo > 4 ? _kolvo / 5 + 1 : 1;
    // The credit has to come before the box is emptied, because the recount below overwrites
    // _kolvo.
    PopupRewardHooks::Current().Credit(_kolvo, GetTransform().Position(), divisor, nullptr, 0.0f);
    StartProgress(0.0f, 0.0f, 1.0f);
    videoShown_ = false;
    _sp->SetExtraboxCoins(0);
    _sp->SetExtraCoinsVideoViewed(false);
    // No animation here: the animated form would replace the run down to 0 started above with a
    // delayed one.
    UpdateKolvo(false);
    UpdateButtonState();
    OnCoinsCollected();
    _closingByCollectButton = true;
    Hide();
}

void ExtraPopupController::VideoButtonPressed() {
    if (SoundManager* sm = Sm()) sm->PlayButtonSound();
    PopupRewardHooks& hooks = PopupRewardHooks::Current();
    if (!videoShown_ || !hooks.IsRewardedAdAvailable()) return;
    // Cleared before the video starts, so a second press cannot start another; a failed video
    // brings the button back if an ad is available.
    videoShown_ = false;
    const int generation = generation_;
    hooks.PlayVideo([this, generation](bool success) {
        if (generation == generation_) OnVideoAdFinish(success);
    });
}

void ExtraPopupController::OnVideoAdFinish(bool success) {
    if (success) {
        if (_sp) _sp->SetExtraCoinsVideoViewed(true);
        UpdateKolvo(true);
    } else {
        videoShown_ = PopupRewardHooks::Current().IsRewardedAdAvailable();
    }
}

void ExtraPopupController::ShareButtonPressed() {
    if (SoundManager* sm = Sm()) sm->PlayButtonSound();
    if (!sharingShown_ || _closing) return;
    PopupRewardHooks& hooks = PopupRewardHooks::Current();
    std::string text = hooks.Tr("ShareExtraCoins");
    const std::string key = "{[COINS]}";
    // The search resumes where the number was inserted; digits cannot contain the key, so the loop
    // ends.
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at))
        text.replace(at, key.size(), std::to_string(_kolvo));
    const int generation = generation_;
    hooks.DoShare(text, [this, generation](bool success) {
        if (generation == generation_) ShareCallback(success);
    });
}

void ExtraPopupController::ShareCallback(bool success) {
    if (!success || !_sp) return;
    // The reward goes into the box, not the balance, so it can fill the box and bring in the
    // full-box bonus.
    _sp->SetExtraboxCoins(_sp->ExtraboxCoins() + StatePersister::ShareReward());
    UpdateKolvo(true);
    UpdateButtonState();
}

void ExtraPopupController::Hide() {
    if (!Owner().ActiveSelf()) return;
    if (_closing) return;
    _closing = true;
    StartProgress(0.0f, 0.0f, 0.2f);
    collectOpen_ = false;
    collectEnabled_ = false;
    // The "Disappear" animation ends by calling OnDisappearComplete.
    if (IsActiveAndEnabled()) StartRoutine(After(kDisappearTime, [this] { OnDisappearComplete(); }));
}

void ExtraPopupController::BackButtonPressed() {
    if (SoundManager* sm = Sm()) sm->PlayButtonSound();
    // Leave through the top bar like every other popup: its closing action hides this popup, and
    // the bar does not stay in the popup state.
    if (closeThroughTopBar) closeThroughTopBar();
    else Hide();
}

void ExtraPopupController::UpperCoinsButtonPressed() {
    if (SoundManager* sm = Sm()) sm->PlayButtonSound();
}

void ExtraPopupController::OnDisappearComplete() {
    if (!_closing) return;
    // Only a collect leaves through the top bar from here. The bar's closing action calls Hide
    // again, which returns at once because _closing is still set.
    if (_closingByCollectButton) {
        if (setTopBarCloseDisabled) setTopBarCloseDisabled(false);
        if (closeThroughTopBar) closeThroughTopBar();
    }
    Owner().SetActive(false);
}
