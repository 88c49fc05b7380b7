/*
 * Runs the reward popup from its opening to its own destruction. Start shows the reward, a press
 * asks for a video, and the video's callback credits the coins on success. A refused video, a
 * finished one and the close button all meet in CloseButtonPressed, whose tween ends by destroying
 * the object.
 */
#include "screens/ads/VideoRewardPopupController.h"

#include <string>

#include "engine/runtime/SceneObject.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Text.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/SoundManager.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/services/ApplovinAdsManager.h"
#include "game/views/buttons/BigButtonAnimationController.h"
#include "screens/coins/CoinsBlockUIController.h"

namespace {

SoundManager* Sound() {
    Toolbox* toolbox = Toolbox::Instance();
    return toolbox ? toolbox->soundManager.Get() : nullptr;
}

}  // namespace

void VideoRewardPopupController::Start() {
    if (SoundManager* sound = Sound()) sound->PlayPopupSound();
    // Read once and kept, so the amount credited later is the amount shown here.
    _rewardValue = StatePersister::VideoReward();
    if (BigButtonAnimationController* button = _buttonAnimationController.Get())
        button->OpenWithAnimation(nullptr, true, 1);
    if (_coinsText) _coinsText->SetText(std::to_string(_rewardValue));
}

void VideoRewardPopupController::ButtonPressed() {
    Zv::ApplovinAdsManager* ads = Zv::ApplovinAdsManager::Instance();
    auto self = loom::Handle<VideoRewardPopupController>(this);
    const bool shown = ads && ads->ShowRewardedVideo([self](bool success) {
        if (self) self->OnVideoCompleted(success);
    });
    // Also taken when there is no ads manager. If a video was shown, the popup stays open until
    // the callback closes it.
    if (!shown) CloseButtonPressed();
}

void VideoRewardPopupController::OnVideoCompleted(bool success) {
    if (success) {
        Zv::AnalyticsManagerSingleton::AnalyticsManager::LogRewardedVideoADWatched();
        // The division drops the remainder: a reward of 52 passes 10.
        if (CoinCounter* coins = CoinCounter::instance.Get())
            coins->AnimateAndReward(_rewardValue, GetTransform().Position(), _rewardValue / 5, nullptr, false, 0.5f);
        if (auto* analytics = Zv::AnalyticsManagerSingleton::AnalyticsManager::Instance()) analytics->LogVideoPlayed25();
    }
    CloseButtonPressed();
}

void VideoRewardPopupController::CloseButtonPressed() {
    if (_closing) return;
    if (SoundManager* sound = Sound()) sound->PlayPopdownSound();
    // Set before the tween starts, so a second press or a late video callback cannot start another
    // close.
    _closing = true;
    if (BigButtonAnimationController* button = _buttonAnimationController.Get())
        button->CloseWithAnimation(nullptr, true, 2);
    auto self = loom::Handle<VideoRewardPopupController>(this);
    loom::Tw::Scale(&GetTransform(), 0.9f, 0.2f).SetEase(loom::Ease::InBack).OnComplete([self] {
        if (self) self->CloseAnimationCompleted();
    });
}

void VideoRewardPopupController::CloseAnimationCompleted() {
    // Without a close under way this call does nothing.
    if (_closing) loom::Destroy(&Owner());
}
