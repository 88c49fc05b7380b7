#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace loom {
class Text;
}
class BigButtonAnimationController;

// The popup that offers StatePersister::VideoReward coins for one rewarded video. The press asks the ad
// facade for a video; a watched video credits the coins through the coins block; whatever the outcome
// the popup then closes (scale to 0.9 in 0.2 s, ease in-back) and destroys itself.
class VideoRewardPopupController : public loom::Component {
public:
    loom::Handle<loom::Text> _coinsText;
    loom::Handle<BigButtonAnimationController> _buttonAnimationController;

    void ButtonPressed();
    void OnVideoCompleted(bool success);
    // Starts the close once; later calls are ignored.
    void CloseButtonPressed();
    void CloseAnimationCompleted();

    bool IsClosing() const { return _closing; }
    int RewardValue() const { return _rewardValue; }

protected:
    void Start() override;

private:
    bool _closing = false;
    int _rewardValue = 0;
};
