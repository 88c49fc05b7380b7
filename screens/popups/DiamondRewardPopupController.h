#pragma once

#include <functional>
#include <string_view>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace loom {
class Animator;
class SceneObject;
class Text;
}  // namespace loom
class BigButtonAnimationController;

// The daily coin reward popup of the start screen: shows `rewardValue` coins with a big collect
// button. Collecting credits the coins through the coins block, restarts the reward's clock and
// closes; closing without collecting credits nothing and leaves the clock, so the reward is offered
// again. The popup destroys itself once closed. Its opener hears once that it has left the screen
// (closed, deactivated or destroyed), or at once when it cannot show (made under an inactive parent).
class DiamondRewardPopupController : public loom::Component {
public:
    static constexpr std::string_view kTemplateName = "DiamondRewardPopup";
    static constexpr std::string_view kRewardTimestamp = "TMCheckSubcriptionLastTime";
    static constexpr int kCoinsPerFlyingCoin = 20;
    // Its title: the coins of the days since the last collect, not the once-a-day bonus of the cards.
    static constexpr std::string_view kTitleTerm = "UI/DailyCoins";

    int rewardValue = 100;  // set by the start screen before the popup starts
    loom::Handle<loom::Animator> _animator;
    loom::Handle<loom::Text> _coinsText;
    loom::Handle<BigButtonAnimationController> _buttonAnimationController;

    // The popup under `parent` (a 1080 x 1920 canvas or an element stretched over one), active;
    // `onClosed` is called once when it has left the screen.
    static DiamondRewardPopupController* Create(loom::SceneObject* parent, int rewardValue = 100,
                                                std::function<void()> onClosed = nullptr);
    // Registers Create as the object template kTemplateName (once).
    static void RegisterTemplate();
    // The coin sprites' factor for a reward: one coin in the air per 20 coins, never below 1.
    static int FactorFor(int rewardValue);

    void CollectButtonPressed();
    void CloseButtonPressed();
    void CloseAnimationCompleted();

    bool Closing() const { return _closing; }

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void AnswerClosed();

    bool _closing = false;
    std::function<void()> onClosed_;
};
