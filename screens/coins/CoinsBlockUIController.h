#pragma once

#include <functional>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"
#include "engine/tween/Ease.h"
#include "game/views/CoinCounter.h"

namespace loom {
class ObjectPool;
class SceneObject;
class Text;
class Transform;
}  // namespace loom
class ShowMessagePopupController;
class StatePersister;

// The coin counter of the top bar and the one path by which screen rewards reach the coin balance:
// AnimateAndReward credits through the player state at once, flies up to 15 coins from where the
// reward came from to the counter (the icon pulses as each lands) and counts the label up from the
// old balance to the new. Otherwise the label follows StatePersister::OnCoinsChanged: every price and
// every credit shows at once, except while a count-up runs, which ends on the balance.
class CoinsBlockUIController : public loom::Component, public CoinCounter {
public:
    using Callback = CoinCounter::Callback;

    static constexpr int MAX_FLYING_COINS = 15;
    static constexpr float DEFAULT_SCALE_TIME = 0.1f;
    static constexpr loom::Ease DEFAULT_EASE = loom::Ease::InCubic;
    static constexpr float kHiddenCounterDrop = 270;  // how far below a hidden counter the coins end

    ~CoinsBlockUIController() override;

    loom::Handle<loom::Transform> coin;       // the counter's coin icon
    loom::Handle<loom::Transform> invisCoin;  // unused by the block's operations
    loom::Handle<loom::Text> coinsText;
    loom::Handle<loom::Transform> coinsBtnTR;
    loom::Handle<loom::SceneObject> plus;     // the "+" badge beside the balance
    // The toast under the counter that a press on the counter shows.
    loom::Handle<ShowMessagePopupController> _earnCoinsToast;
    static constexpr std::string_view kEarnCoinsTerm = "UI/HowToEarnCoins";
    // Pool of coin images (a rectangle and an image each); made on the block, with gold coins, when unset.
    loom::Handle<loom::ObjectPool> _coinPool;
    loom::Vec3 _defaultFinishObjectScale{1.1f, 1.1f, 1.1f};
    float _coinsFlyDuration = 1.5f;
    float _radius = 150;
    loom::MaterialPtr textNormalMaterial;
    loom::MaterialPtr textInverseMaterial;

    // The number of coins that fly for a reward: reward / factor, none below 1, at most 15.
    static int FlyingCoinsFor(int rewardValue, int factor);

    void AnimateAndReward(int rewardValue, loom::Vec3 fromPos, int factor, Callback callback = nullptr,
                          bool dontAddCoinsReally = false, float textLabelUpdateDelay = 0) override;
    // The credit and the flight without the label count; answers the number of coins flying.
    int Animate(int rewardValue, loom::Vec3 fromPos, int factor, Callback callback = nullptr,
                bool dontAddCoinsReally = false);
    void AnimateAndRewardSpecialPopup(int coinsFrom, int coinsTo, loom::Vec3 fromPos, int factor, Callback callback);
    // One coin jumps from fromPos to toPos (the extra-words button), then the callback runs.
    void AnimateExtraWord(loom::Vec3 fromPos, loom::Vec3 toPos, Callback callback) override;
    // Starts a count-up; from = -1: the balance minus amount; to = -1: the balance.
    void TextLabelUpdate(int amount, float delay, int from = -1, int to = -1);
    void AddCoinToAllCoins(loom::SceneObject* flyingCoin, bool last, const Callback& callback);
    void ColorInverse() override;
    void ColorNormal() override;
    loom::Transform* CoinIcon() const override;
    void ChangeCoinsParent(loom::Transform* parent);
    // A press on the counter (its "+"): the button sound and, in the toast, how coins are earned.
    void PlusPressed();

    int LastFlightCoins() const { return lastFlight_; }
    loom::ObjectPool* Pool() const { return _coinPool.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnCoinsChanged(int balance, int change);
    // to < 0: the count ends on the balance of its last frame.
    loom::Routine TextLabelUpdateRoutine(int from, int to, float delay);
    void ShowValue(int value);
    loom::Vec3 Target() const;

    loom::Color _coinStartColor{1, 1, 1, 0};
    StatePersister* _sp = nullptr;
    bool firstEnable_ = true;
    int lastFlight_ = 0;
    int labelHolds_ = 0;  // count-ups running or about to start: the label waits for them
    bool subscribed_ = false;
};
