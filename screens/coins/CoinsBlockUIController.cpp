/*
 * Plays a reward as two parallel strands: pooled coins that Animate launches and AddCoinToAllCoins
 * lands, and a label count-up run by TextLabelUpdateRoutine. The balance is credited in Animate
 * before a coin takes off, so the visuals follow a change already made and stopping them does not
 * undo it. labelHolds_ links the strands: while it is above zero, OnCoinsChanged leaves the label
 * to the count-up. AnimateAndReward therefore holds the label, credits, and only then starts the
 * count, whose start value is worked out from the new balance.
 */
#include "screens/coins/CoinsBlockUIController.h"

#include <algorithm>
#include <string>

#include "engine/os/Log.h"
#include "engine/os/Random.h"
#include "engine/pool/ObjectPool.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"
#include "game/services/Localization.h"
#include "game/services/SoundManager.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "screens/main/TopMenuBarController.h"
#include "screens/popups/ShowMessagePopupController.h"

namespace {

void PlayCoinDrop() {
    if (Toolbox* toolbox = Toolbox::Instance())
        if (SoundManager* sound = toolbox->soundManager.Get()) sound->PlayCoinDropSound();
}

}  // namespace

CoinsBlockUIController::~CoinsBlockUIController() = default;

void CoinsBlockUIController::Awake() {
    // The first counter to wake keeps instance, whereas the Toolbox slot goes to the latest one.
    if (!instance) instance = this;
    if (!subscribed_) {
        StatePersister::OnCoinsChanged.Add({this, &CoinsBlockUIController::OnCoinsChanged});
        subscribed_ = true;
    }
    if (Toolbox* toolbox = Toolbox::Instance()) {
        toolbox->coinsBlockUIController = this;
        _sp = toolbox->statePersister.Get();
    }
    if (!_coinPool) {
        // Coins fly over the whole bar: they live under the block's parent (the canvas side).
        loom::SceneObject* holder = loom::SceneObject::Create<loom::RectTransform>("Flying coins", &Owner());
        auto* pool = holder->AddComponent<loom::ObjectPool>();
        pool->SetBuilder([](loom::SceneObject* parent) {
            loom::Image* img = loom::Widgets::CreateShape(parent, "Coin", {90, 90}, loom::Theme::Current().coin,
                                                          loom::ShapeKind::Ellipse);
            // Neither the coin nor its rim takes raycasts, so a coin in flight does not swallow
            // presses meant for controls beneath it.
            img->SetRaycastTarget(false);
            loom::Image* rim = loom::Widgets::CreateShape(&img->Owner(), "Rim", {62, 62},
                                                          loom::Color::FromHex(0xE0A526), loom::ShapeKind::Ellipse, 0, 6);
            rim->SetRaycastTarget(false);
            return &img->Owner();
        });
        _coinPool = pool;
    }
}

loom::Transform* CoinsBlockUIController::CoinIcon() const { return coin.Get(); }

void CoinsBlockUIController::OnCoinsChanged(int balance, int) {
    if (labelHolds_ == 0) ShowValue(balance);
}

void CoinsBlockUIController::OnEnable() {
    if (!firstEnable_) {
        if (_sp && labelHolds_ == 0) ShowValue(_sp->AllCoins());  // what changed while hidden
        return;
    }
    firstEnable_ = false;
    _coinStartColor = {1, 1, 1, 0};
    if (_sp) ShowValue(_sp->AllCoins());
}

void CoinsBlockUIController::OnDisable() { labelHolds_ = 0; }  // its count-ups stop with it

void CoinsBlockUIController::OnDestroy() {
    if (subscribed_) {
        // The event is static and outlives this object; a subscription left behind would call into
        // a destroyed counter.
        StatePersister::OnCoinsChanged.Remove({this, &CoinsBlockUIController::OnCoinsChanged});
        subscribed_ = false;
    }
    if (instance.Get() == this) instance.Reset();
}

int CoinsBlockUIController::FlyingCoinsFor(int rewardValue, int factor) {
    if (factor == 0) return 0;
    // Integer division: 100 / 10 flies 10 coins, 9 / 10 flies none and 400 / 10 is cut from 40 to
    // 15. A negative result is raised to 0.
    const int n = rewardValue / factor;
    return std::clamp(n, 0, MAX_FLYING_COINS);
}

// Without an icon the block's own position serves, and without a top bar the counter counts as
// visible. An icon at y = 1000 on a hidden counter gives a target of y = 730.
loom::Vec3 CoinsBlockUIController::Target() const {
    loom::Vec3 target = coin ? coin->Position() : GetTransform().Position();
    TopMenuBarController* bar = TopMenuBarController::InstanceIfExist();
    if (bar && !bar->CoinsOnScreen()) target.y -= kHiddenCounterDrop;
    return target;
}

void CoinsBlockUIController::AnimateAndReward(int rewardValue, loom::Vec3 fromPos, int factor, Callback callback,
                                              bool dontAddCoinsReally, float textLabelUpdateDelay) {
    ++labelHolds_;  // the credit's change shows through the count-up below
    // The credit has to precede TextLabelUpdate, which takes balance minus amount as its start:
    // 100 plus a reward of 20 gives 120, so the count runs from 100. With dontAddCoinsReally the
    // same subtraction suits a reward that the caller has already credited.
    Animate(rewardValue, fromPos, factor, std::move(callback), dontAddCoinsReally);
    --labelHolds_;
    TextLabelUpdate(rewardValue, _coinsFlyDuration + textLabelUpdateDelay);
}

int CoinsBlockUIController::Animate(int rewardValue, loom::Vec3 fromPos, int factor, Callback callback,
                                    bool dontAddCoinsReally) {
    loom::Log::Debug("CoinsBlock: Animating " + std::to_string(rewardValue) + " coins");
    if (!dontAddCoinsReally && _sp) _sp->AddCoins(rewardValue);

    const int n = FlyingCoinsFor(rewardValue, factor);
    lastFlight_ = 0;
    const float d = _coinsFlyDuration;
    const loom::Vec3 target = Target();
    loom::ObjectPool* pool = _coinPool.Get();
    auto self = loom::Handle<CoinsBlockUIController>(this);
    int lastTaken = -1;
    std::vector<loom::SceneObject*> taken(static_cast<std::size_t>(n), nullptr);
    // All coins are taken before a tween is set up, because the coin that carries the callback is
    // the last one obtained, known only after the full pass. With n = 4 and nothing for index 3,
    // index 2 carries it.
    for (int i = 0; i < n; ++i) {
        loom::SceneObject* flying = pool ? pool->Get(fromPos) : nullptr;
        if (!flying) continue;
        taken[static_cast<std::size_t>(i)] = flying;
        lastTaken = i;
    }
    for (int i = 0; i < n; ++i) {
        loom::SceneObject* flying = taken[static_cast<std::size_t>(i)];
        if (!flying) continue;
        ++lastFlight_;
        loom::Transform& t = flying->GetTransform();
        t.SetLocalScale({0.5f, 0.5f, 0.5f});
        if (auto* img = flying->GetComponent<loom::Image>()) {
            img->SetColor(loom::Theme::Current().coin.WithAlpha(_coinStartColor.a));
            loom::Tw::Fade(img, 1, 0.4f);
        }
        const float rx = loom::Random::Range(-1.0f, 1.0f);
        const float ry = loom::Random::Range(-1.0f, 1.0f);
        // Each coin spreads out 0.07 s longer than the one before, so they land in index order.
        // With d = 1.5, coin 0 scatters for 0.375 s, rests 0.2 s and flies 1.125 s, landing at 1.7
        // s; coin 14 lands at 2.68 s. The rest also keeps the two moves of one transform from
        // overlapping.
        const float scatter = 0.07f * static_cast<float>(i) + 0.25f * d;
        loom::Tw::Move(&t, fromPos + loom::Vec3{rx * _radius, ry * _radius, 0}, scatter).SetEase(loom::Ease::OutSine);
        // The coin with the highest index that could be taken carries the callback.
        const bool last = i == lastTaken;
        auto handle = loom::Handle<loom::SceneObject>(flying);
        loom::Tw::Move(&t, target, 0.75f * d)
            .SetDelay(scatter + 0.2f)
            .SetEase(DEFAULT_EASE)
            .OnComplete([self, handle, last, callback] {
                // Both handles are tested because the counter or the coin may be destroyed during
                // the flight; the landing step is then skipped.
                if (self && handle) self->AddCoinToAllCoins(handle.Get(), last, last ? callback : Callback());
            });
    }
    if (n > 0 && lastTaken < 0 && callback) {
        // No coin could be taken: the caller still hears back when the flight would have ended.
        auto& call = loom::Tweens::DelayedCall(0.07f * static_cast<float>(n - 1) + 0.25f * d + 0.2f + 0.75f * d, callback);
        loom::Tw::BelongTo(call, this);
    }
    return lastFlight_;
}

void CoinsBlockUIController::AddCoinToAllCoins(loom::SceneObject* flyingCoin, bool last, const Callback& callback) {
    if (flyingCoin) flyingCoin->SetActive(false);
    if (loom::Transform* icon = coin.Get()) {
        // Coins can land 0.07 s apart while a pulse lasts 0.1 s, so the previous pulse is often
        // still running; left alive, it would fight the new one over the icon's scale.
        loom::Tweens::KillTweensOf(icon);
        icon->SetLocalScale(_defaultFinishObjectScale);
        loom::Tw::Scale(icon, 1.0f, DEFAULT_SCALE_TIME);
    }
    PlayCoinDrop();
    if (last && callback) callback();
}

void CoinsBlockUIController::AnimateAndRewardSpecialPopup(int coinsFrom, int coinsTo, loom::Vec3 fromPos, int factor,
                                                          Callback callback) {
    // Passing true skips the credit: the caller supplies both label values and owns the balance
    // change. The amount of 0 below is unused because the start is explicit, and the count begins
    // 0.5 s after the flight duration.
    Animate(coinsTo - coinsFrom, fromPos, factor, std::move(callback), true);
    TextLabelUpdate(0, _coinsFlyDuration + 0.5f, coinsFrom, coinsTo);
}

void CoinsBlockUIController::AnimateExtraWord(loom::Vec3 fromPos, loom::Vec3 toPos, Callback callback) {
    loom::ObjectPool* pool = _coinPool.Get();
    loom::SceneObject* flying = pool ? pool->Get(fromPos) : nullptr;
    if (!flying) return;
    flying->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    // The pool is shared with Animate, which starts its coins at alpha 0, so the full colour is
    // set again here.
    if (auto* img = flying->GetComponent<loom::Image>()) img->SetColor(loom::Theme::Current().coin);
    auto handle = loom::Handle<loom::SceneObject>(flying);
    loom::Tw::Jump(&flying->GetTransform(), toPos, 500, 1, 0.8f)
        .SetEase(loom::Ease::OutSine)
        .OnComplete([handle, callback] {
            if (loom::SceneObject* o = handle.Get()) o->SetActive(false);
            PlayCoinDrop();
            if (callback) callback();
        });
}

void CoinsBlockUIController::TextLabelUpdate(int amount, float delay, int from, int to) {
    const int balance = _sp ? _sp->AllCoins() : 0;
    if (from == -1) from = balance - amount;
    // The count-up needs an active, enabled component; otherwise the end value is shown at once
    // and no hold is taken.
    if (!IsActiveAndEnabled()) {
        ShowValue(to == -1 ? balance : to);
        return;
    }
    // Taken before the routine starts, so the label also stays put during the delay. The routine
    // gives it back on its last frame.
    ++labelHolds_;
    StartRoutine(TextLabelUpdateRoutine(from, to, delay));
}

loom::Routine CoinsBlockUIController::TextLabelUpdateRoutine(int from, int to, float delay) {
    co_await loom::WaitSeconds{delay};
    float t = 0;
    for (;;) {
        t += loom::Time::DeltaTime();
        // Read again each frame, so a price paid during the count bends it towards the new balance
        // instead of ending on an outdated one.
        const int end = to >= 0 ? to : (_sp ? _sp->AllCoins() : from);
        if (t >= 1) {
            // OnDisable may have zeroed the count. Below zero it would fail the == 0 tests and the
            // label would stop following the balance.
            if (labelHolds_ > 0) --labelHolds_;
            ShowValue(end);  // the last frame shows exactly the end value
            co_return;
        }
        const float u = std::clamp(t, 0.0f, 1.0f);
        // Smoothstep over one second, slow at both ends: from 100 to 120, u = 0.25 gives w = 0.156
        // and shows 103, and u = 0.5 shows 110.
        const float w = 3 * u * u - 2 * u * u * u;
        ShowValue(static_cast<int>(static_cast<float>(from) * (1 - w) + static_cast<float>(end) * w));
        co_await loom::NextFrame{};
    }
}

void CoinsBlockUIController::ShowValue(int value) {
    if (coinsText) coinsText->SetText(std::to_string(value));
}

void CoinsBlockUIController::ColorInverse() {
    if (coinsText) coinsText->SetMaterial(textInverseMaterial);
}

void CoinsBlockUIController::ColorNormal() {
    if (coinsText) coinsText->SetMaterial(textNormalMaterial);
}

void CoinsBlockUIController::ChangeCoinsParent(loom::Transform* parent) {
    if (coinsBtnTR && parent) coinsBtnTR->Owner().SetParent(&parent->Owner());
}

void CoinsBlockUIController::PlusPressed() {
    if (Toolbox* toolbox = Toolbox::Instance())
        if (SoundManager* sound = toolbox->soundManager.Get()) sound->PlayButtonSound();
    // The toast is optional; without one a press only plays the sound.
    if (ShowMessagePopupController* toast = _earnCoinsToast.Get()) toast->ShowMessage(Localization::GetTranslation(kEarnCoinsTerm));
}
