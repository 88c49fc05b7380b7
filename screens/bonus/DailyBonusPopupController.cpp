/*
 * Runs one opening of the daily bonus popup as a small state machine (Start, x2, Collect), moved
 * on by button presses and by answers that arrive later. OnEnable resets it, a press in Start
 * draws the bonus and rolls the cards, and the last card to stop leads to the x2 offer or straight
 * to Collect. Callbacks from the button, the bar and the video hold a handle to the popup and the
 * number of the opening or request they belong to, so a late answer cannot disturb a newer one.
 */
#include "screens/bonus/DailyBonusPopupController.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/os/Log.h"
#include "engine/os/Os.h"
#include "engine/os/Random.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/Localization.h"
#include "game/services/SoundManager.h"
#include "game/state/MyDebug.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/services/ApplovinAdsManager.h"
#include "screens/bonus/CardDailyScript.h"
#include "game/views/buttons/BigButtonAnimationController.h"
#include "screens/coins/CoinsBlockUIController.h"

namespace {

// Null when there is no toolbox or it holds no sound manager, so callers test the result.
SoundManager* Sound() {
    Toolbox* toolbox = Toolbox::Instance();
    return toolbox ? toolbox->soundManager.Get() : nullptr;
}

CoinCounter* CoinsBlock() { return CoinCounter::Current(); }

}  // namespace

DailyBonusPopupController::~DailyBonusPopupController() { StopBar(); }

// When the translation comes back empty the key itself is shown, so the label reads "UI/Start"
// instead of being blank.
std::string DailyBonusPopupController::Term(const char* term) const {
    std::string text = Localization::GetTranslation(term);
    return text.empty() ? std::string(term) : text;
}

void DailyBonusPopupController::Awake() {
    if (Toolbox* toolbox = Toolbox::Instance()) _sp = toolbox->statePersister.Get();
}

// A token of 0 marks a card as not subscribed, which makes repeated calls harmless. A second
// subscription would count one card's end twice and finish the roll early.
void DailyBonusPopupController::SubscribeCards(bool on) {
    CardDailyScript* cards[3] = {card1.Get(), card2.Get(), card3.Get()};
    for (int i = 0; i < 3; ++i) {
        if (!cards[i]) continue;
        if (on && cardTokens_[i] == 0) {
            cardTokens_[i] = cards[i]->onAnimationEnd.Add([self = loom::Handle<DailyBonusPopupController>(this)] {
                if (self) self->OnCardAnimationEnd();
            });
        } else if (!on && cardTokens_[i] != 0) {
            cards[i]->onAnimationEnd.Remove(cardTokens_[i]);
            cardTokens_[i] = 0;
        }
    }
}

void DailyBonusPopupController::OnEnable() {
    // Callbacks keep the number of the opening they were made in and give up when it no longer
    // matches, so a late button animation or delayed call cannot act on a later opening.
    ++activation_;
    if (SoundManager* sound = Sound()) sound->PlayPopupSound();
    // Shown again after its disappearance: back in full view.
    if (loom::Animator* a = animator.Get(); a && a->IsInState("Disappear")) a->Play("Shown");
    if (auto* group = GetComponent<loom::CanvasGroup>()) group->SetAlpha(1);
    SubscribeCards(true);
    for (CardDailyScript* card : {card1.Get(), card2.Get(), card3.Get()})
        if (card) card->ResetPicture();
    StopBar();
    ShowBar(false);
    _buttonState = ButtonState::Start;
    _videoViewed = false;
    _currentCoins = 0;
    _cardsAnimationsNow = 0;
    drawn_ = false;
    claimed_ = false;
    waitingForVideo_ = false;
    if (BigButtonAnimationController* button = _buttonAnimationController.Get()) {
        button->SetButtonText(Term("UI/Start"));
        button->OpenWithAnimation(nullptr, true, 1);
    }
    if (loom::Text* text = _text.Get()) text->SetText(Term("UI/StartDailyBonus"));
}

// The opener is answered last, after the cards, the bar and the video wait are settled, because
// its callback may look at the popup or open it again.
void DailyBonusPopupController::OnDisable() {
    SubscribeCards(false);
    StopBar();
    waitingForVideo_ = false;
    AnswerClosed();
}

// Does nothing if OnDisable has already answered, since that left onClosed_ empty.
void DailyBonusPopupController::OnDestroy() { AnswerClosed(); }

void DailyBonusPopupController::Show(std::function<void()> onClosed) {
    // Deactivating runs OnDisable, which answers the earlier opener. This has to come before the
    // new callback is stored, or the new opener would be told at once that the popup had closed.
    if (Owner().ActiveSelf()) Owner().SetActive(false);
    AnswerClosed();  // an earlier opener still waiting (the popup under an inactive parent)
    onClosed_ = std::move(onClosed);
    Owner().SetActive(true);
    if (!IsActiveAndEnabled()) {
        loom::Log::Warning("DailyBonusPopup: not shown (under an inactive parent); its opener goes on");
        AnswerClosed();
    }
}

void DailyBonusPopupController::AnswerClosed() {
    // The field is emptied before the call, so the callback runs once even if it leads back here,
    // and a callback stored by a nested Show is not wiped afterwards.
    if (std::function<void()> answer = std::exchange(onClosed_, nullptr)) answer();
}

bool DailyBonusPopupController::BarShown() const {
    const loom::SceneObject* root = _barRoot.Get();
    if (!root && _barImage) root = &_barImage->Owner();
    return root && root->ActiveSelf();
}

float DailyBonusPopupController::BarFill() const { return _barImage ? _barImage->FillAmount() : 0.0f; }

void DailyBonusPopupController::ShowBar(bool shown) {
    loom::SceneObject* root = _barRoot.Get();
    if (!root && _barImage) root = &_barImage->Owner();
    if (root) root->SetActive(shown);
}

void DailyBonusPopupController::StopBar() {
    if (_barTween) _barTween->Kill();
    _barTween.reset();
}

void DailyBonusPopupController::ButtonPressed() {
    if (SoundManager* sound = Sound()) sound->PlayButtonSound();
    BigButtonAnimationController* button = _buttonAnimationController.Get();
    switch (_buttonState) {
    case ButtonState::Start: {
        if (drawn_) return;  // the cards are rolling already
        drawn_ = true;
        // The upper bound is passed as 51 so that a bonus of 50 can be drawn too.
        _currentCoins = loom::Random::Range(kMinBonus, kMaxBonus + 1);
        MyDebug::Log("DailyBonus: " + std::to_string(_currentCoins));
        AnimateCardsTo(_currentCoins);
        if (button) button->CloseWithAnimation(nullptr, false, 1);
        break;
    }
    case ButtonState::x2: {
        if (waitingForVideo_) return;
        // Set at the press, not when the video is requested, so further presses during the
        // button's closing animation are ignored. The bar is paused for the same wait, so the
        // offer cannot run out meanwhile.
        waitingForVideo_ = true;
        if (_barTween) _barTween->Pause();
        ShowBar(false);
        auto self = loom::Handle<DailyBonusPopupController>(this);
        const std::uint64_t activation = activation_;
        auto request = [self, activation] {
            // The opening number changes only at the next OnEnable, so a popup that was merely
            // hidden during the animation is caught by the active check.
            if (self && self->activation_ == activation && self->IsActiveAndEnabled()) self->RequestVideo();
        };
        if (button) button->CloseWithAnimation(request, true, 1);
        else request();
        break;
    }
    case ButtonState::Collect:
        Collect();
        break;
    }
}

void DailyBonusPopupController::RequestVideo() {
    const std::uint64_t request = ++videoRequest_;
    auto self = loom::Handle<DailyBonusPopupController>(this);
    auto answer = [self, request](bool result) {
        DailyBonusPopupController* popup = self.Get();
        // Drops answers to an older request and second answers to this one: the first accepted
        // answer clears waitingForVideo_, as does hiding the popup.
        if (!popup || popup->videoRequest_ != request || !popup->waitingForVideo_) return;
        // A refusal answered inside the request itself is settled when the request returns.
        if (popup->insideShowCall_ && !result) return;
        popup->OnVideoAdFinish(result);
    };
    Zv::ApplovinAdsManager* ads = Zv::ApplovinAdsManager::Instance();
    insideShowCall_ = true;
    const bool shown = ads && ads->ShowRewardedVideo(answer);
    insideShowCall_ = false;
    // Still waiting here means that no reward was accepted inside the call. A missing ads manager
    // ends up here too, as shown is then false.
    if (!shown && waitingForVideo_ && videoRequest_ == request) {
        MyDebug::Log("DailyBonus: no rewarded video shown");
        waitingForVideo_ = false;
        SwitchToCollect(false);
    }
}

void DailyBonusPopupController::Collect() {
    if (claimed_) return;
    // Set before anything is credited, so a second press while the popup is closing cannot pay the
    // bonus again.
    claimed_ = true;
    if (_sp) _sp->SetDailyBonusLastDayClaimed(StatePersister::LocalDayOfYear(_sp->Now()));
    loom::Vec3 from = _mainPopupButton ? _mainPopupButton->GetTransform().Position() : GetTransform().Position();
    if (CoinCounter* block = CoinsBlock())
        block->AnimateAndReward(_currentCoins, from, kCoinsFactor, nullptr, false, kLabelDelay);
    else if (_sp)
        _sp->AddCoins(_currentCoins);  // no counter on screen: the coins still count
    auto self = loom::Handle<DailyBonusPopupController>(this);
    const std::uint64_t activation = activation_;
    // Runs once the button has closed: starts the disappearance and deactivates the popup 1.5
    // seconds later. Deactivation leads through OnDisable to the opener's callback. The opening
    // number is tested again after the delay, since the popup may have been reopened by then.
    auto closed = [self, activation] {
        DailyBonusPopupController* popup = self.Get();
        if (!popup || popup->activation_ != activation) return;
        if (loom::Animator* a = popup->animator.Get()) a->SetTrigger("Disappear");
        loom::Tw::BelongTo(loom::Tweens::DelayedCall(kDeactivateDelay,
                                                     [self, activation] {
                                                         DailyBonusPopupController* p = self.Get();
                                                         if (p && p->activation_ == activation)
                                                             p->Owner().SetActive(false);
                                                     }),
                           &popup->Owner());
    };
    if (BigButtonAnimationController* button = _buttonAnimationController.Get())
        button->CloseWithAnimation(closed, true, 2);
    else
        closed();
}

// Splits the number into hundreds, tens and units: 37 rolls the cards to 0, 3 and 7, and a doubled
// 100 to 1, 0 and 0. The number must stay within 0 to 999 for each card to get a single digit. The
// count is set before the cards start, so an end reported at once is still counted.
void DailyBonusPopupController::AnimateCardsTo(int number) {
    _cardsAnimationsNow = 3;
    if (CardDailyScript* c = card1.Get()) c->CardAnimToNum(number / 100, 0);
    if (CardDailyScript* c = card2.Get()) c->CardAnimToNum((number % 100) / 10, kTensDelay);
    if (CardDailyScript* c = card3.Get()) c->CardAnimToNum(number % 10, kUnitsDelay);
    if (SoundManager* sound = Sound()) sound->PlayRouletteSound();
}

void DailyBonusPopupController::OnCardAnimationEnd() {
    MyDebug::Log("Daily bonus: Card animation ended");
    _cardsAnimationsNow = std::max(0, _cardsAnimationsNow - 1);
    SoundManager* sound = Sound();
    if (sound) sound->PlayRouletteEndSound();
    if (_cardsAnimationsNow > 0) return;
    if (sound) sound->StopRouletteSound();
    // The roll that shows the doubled bonus also ends here. By then the choice of the next state
    // is made, so only the sounds are handled.
    if (_videoViewed || _buttonState != ButtonState::Start) return;
    Zv::ApplovinAdsManager* ads = Zv::ApplovinAdsManager::Instance();
    // The offer needs both a loaded video and a network connection; otherwise the player goes
    // straight to Collect with the bonus as drawn.
    const bool reachable = loom::Os::Reachability() != loom::NetworkReachability::NotReachable;
    if (ads && ads->IsRewardedAdAvailable() && reachable) SwitchTox2Bonus();
    else SwitchToCollect(false);
}

void DailyBonusPopupController::SwitchTox2Bonus() {
    if (loom::Text* text = _text.Get()) text->SetText(Term("UI/x2DailyGift"));
    auto self = loom::Handle<DailyBonusPopupController>(this);
    const std::uint64_t activation = activation_;
    // Starts the countdown only once the button has opened, so the animation does not eat into the
    // player's time. The bar shrinks from full to empty at an even pace over TimeX2(), and its end
    // withdraws the offer.
    auto opened = [self, activation] {
        DailyBonusPopupController* popup = self.Get();
        if (!popup || popup->activation_ != activation || popup->_buttonState != ButtonState::x2) return;
        loom::Image* bar = popup->_barImage.Get();
        if (!bar) return;
        popup->StopBar();
        bar->SetFillAmount(1);
        popup->ShowBar(true);
        loom::Tween& tween = loom::Tw::Fill(bar, 0, StatePersister::TimeX2()).SetEase(loom::Ease::Linear);
        tween.OnComplete([self, activation] {
            DailyBonusPopupController* p = self.Get();
            // A press on the button may come just before the bar ends. The wait for the video then
            // takes precedence over the time-out.
            if (p && p->activation_ == activation && p->_buttonState == ButtonState::x2 && !p->waitingForVideo_)
                p->TimeIsOut();
        });
        popup->_barTween = tween.Ref();
    };
    if (BigButtonAnimationController* button = _buttonAnimationController.Get()) {
        button->SetButtonText("x2 " + Term("UI/coins2"));
        button->OpenWithAnimation(opened, false, 1);
    }
    _buttonState = ButtonState::x2;
    // Without a button the countdown starts at once. This must follow the state change, because
    // opened gives up in any state but x2.
    if (!_buttonAnimationController) opened();
}

void DailyBonusPopupController::TimeIsOut() { SwitchToCollect(true); }

void DailyBonusPopupController::SwitchToCollect(bool afterTimeOut) {
    if (loom::Text* text = _text.Get()) text->SetText(Term("UI/LoginEveryDay"));
    ShowBar(false);
    _buttonState = ButtonState::Collect;
    waitingForVideo_ = false;
    if (BigButtonAnimationController* button = _buttonAnimationController.Get()) {
        // After a time-out the button is still open with the x2 caption, so it closes first and
        // changes its caption out of sight. On the other paths the press on Start or x2 has
        // already closed it, and it only needs to open.
        if (afterTimeOut) {
            auto self = loom::Handle<BigButtonAnimationController>(button);
            auto popup = loom::Handle<DailyBonusPopupController>(this);
            const std::uint64_t activation = activation_;
            const std::string caption = Term("UI/Collect");
            button->CloseWithAnimation(
                [self, popup, activation, caption] {
                    if (!self || !popup || popup->activation_ != activation) return;
                    self->SetButtonText(caption);
                    self->OpenWithAnimation(nullptr, true, 1);
                },
                true, 1);
        } else {
            button->SetButtonText(Term("UI/Collect"));
            button->OpenWithAnimation(nullptr, true, 1);
        }
    }
    StopBar();
}

void DailyBonusPopupController::OnVideoAdFinish(bool result) {
    // A reward counts only while the offer stands, so the bonus cannot be doubled again once the
    // state is Collect.
    if (_buttonState != ButtonState::x2) return;
    waitingForVideo_ = false;
    if (result) {
        Zv::AnalyticsManagerSingleton::AnalyticsManager::LogRewardedVideoADWatched();
        _currentCoins *= 2;
        MyDebug::Log("DailyBonus: Double daily bonus: " + std::to_string(_currentCoins));
        // Set before the second roll starts, so that the end of that roll does not bring up
        // another offer.
        _videoViewed = true;
        // Only the shown number is capped, as three cards hold no more than 999; the coins to be
        // credited stay as they are. Collect opens right away, without waiting for this roll to
        // end.
        AnimateCardsTo(std::min(_currentCoins, 999));
    }
    SwitchToCollect(false);
}
