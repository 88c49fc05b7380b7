#pragma once

#include <cstdint>
#include <functional>

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Handle.h"
#include "engine/tween/Tween.h"

namespace loom {
class Animator;
class Image;
class SceneObject;
class Text;
}  // namespace loom
class BigButtonAnimationController;
class CardDailyScript;
class StatePersister;

// The once-a-day bonus popup. Start rolls three digit cards to a random bonus of 20 to 50 coins; when a
// rewarded video can be shown the player may double it within a few seconds (a shrinking bar); Collect
// records the day, credits the coins with flying coins and closes the popup.
//
// A video that is refused or that ends without its reward leaves the bonus as it was and moves on to
// Collect, with the offer bar hidden; each request's answer is heard once.
//
// Whoever opens it through Show hears once that it has gone: deactivated after the collect, or
// taken down with its scene. A popup that cannot show (its object is under an inactive parent)
// answers at once.
class DailyBonusPopupController : public loom::Component {
public:
    enum class ButtonState : std::int32_t { Start = 0, x2 = 1, Collect = 2 };

    static constexpr int kMinBonus = 20;
    static constexpr int kMaxBonus = 50;
    static constexpr int kCoinsFactor = 20;
    static constexpr float kLabelDelay = 0.5f;
    static constexpr float kTensDelay = 0.25f;
    static constexpr float kUnitsDelay = 0.5f;
    static constexpr float kDeactivateDelay = 1.5f;

    ~DailyBonusPopupController() override;

    // Activates the popup (from its start if it was open: the earlier opener hears it close first);
    // `onClosed` is called once when it has gone from the screen.
    void Show(std::function<void()> onClosed = nullptr);

    loom::Handle<loom::SceneObject> _mainPopupButton;  // the coins fly from here
    loom::Handle<BigButtonAnimationController> _buttonAnimationController;
    loom::Handle<loom::Image> _barImage;
    loom::Handle<loom::SceneObject> _barRoot;  // what is shown and hidden with the bar (the bar's object when unset)
    loom::Handle<loom::Text> _text;
    loom::Handle<CardDailyScript> card1, card2, card3;
    loom::Handle<loom::Animator> animator;  // "Disappear"

    void ButtonPressed();
    void AnimateCardsTo(int number);
    void OnCardAnimationEnd();
    void SwitchTox2Bonus();
    void SwitchToCollect(bool afterTimeOut);
    void TimeIsOut();
    void OnVideoAdFinish(bool result);

    ButtonState State() const { return _buttonState; }
    int CurrentCoins() const { return _currentCoins; }
    int CardsAnimationsNow() const { return _cardsAnimationsNow; }
    bool VideoViewed() const { return _videoViewed; }
    bool BarShown() const;
    float BarFill() const;
    bool WaitingForVideo() const { return waitingForVideo_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void AnswerClosed();
    void SubscribeCards(bool on);
    void ShowBar(bool shown);
    void StopBar();
    void RequestVideo();
    void Collect();
    std::string Term(const char* term) const;

    int _currentCoins = 0;
    int _cardsAnimationsNow = 0;
    loom::TweenPtr _barTween;
    bool _videoViewed = false;
    ButtonState _buttonState = ButtonState::Start;
    StatePersister* _sp = nullptr;

    bool drawn_ = false;
    bool claimed_ = false;
    bool waitingForVideo_ = false;
    bool insideShowCall_ = false;
    std::uint64_t videoRequest_ = 0;
    std::uint64_t activation_ = 0;
    loom::Event<>::Token cardTokens_[3] = {0, 0, 0};
    std::function<void()> onClosed_;
};
