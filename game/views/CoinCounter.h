#pragma once

#include <functional>

#include "engine/math/Math.h"
#include "engine/runtime/Handle.h"

namespace loom {
class Transform;
}  // namespace loom

// The coin counter on screen, as the play rules and the popups see it: coins fly to it and its label
// counts up. The top bar's coins block implements it.
class CoinCounter {
public:
    using Callback = std::function<void()>;

    // The first counter made and still alive.
    static inline loom::Handle<CoinCounter> instance;
    // The counter to show a reward on: the first one alive, else the locator's; nullptr when none.
    static CoinCounter* Current();

    virtual ~CoinCounter() = default;

    // Credits rewardValue coins (unless dontAddCoinsReally), flies rewardValue / factor coins from
    // fromPos to the counter and counts the label up after textLabelUpdateDelay.
    virtual void AnimateAndReward(int rewardValue, loom::Vec3 fromPos, int factor, Callback callback = nullptr,
                                  bool dontAddCoinsReally = false, float textLabelUpdateDelay = 0) = 0;
    // One coin jumps from fromPos to toPos (the extra-words button), then the callback runs.
    virtual void AnimateExtraWord(loom::Vec3 fromPos, loom::Vec3 toPos, Callback callback) = 0;
    virtual void ColorInverse() = 0;
    virtual void ColorNormal() = 0;
    // The counter's coin icon, where flying coins land; nullptr when it has none.
    virtual loom::Transform* CoinIcon() const = 0;
};
