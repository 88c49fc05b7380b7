#pragma once

#include <functional>

#include "engine/runtime/Component.h"

namespace loom {
class SceneObject;
}

// The start screen's debug panel: coins, extra-word box coins, slow motion and the daily bonus.
class DebugPanelController : public loom::Component {
public:
    static constexpr int kDebugCoins = 1000;
    static constexpr int kDebugExtraboxCoins = 10;
    static constexpr float kLowTimeScale = 0.2f;

    // Opens the start screen's daily bonus popup (the start screen's button manager sets it).
    std::function<void()> _showDailyBonus;

    // A column of small buttons bound to the operations, under parent.
    static DebugPanelController* Create(loom::SceneObject* parent);

    void AddCoinsPressed();
    void AddExtraWordsPressed();
    void LowTimeScale();
    void NormalTimeScale();
    void ShowDailyBonus();
};
