#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "game/content/TvConstants.h"

namespace loom {
class Button;
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace loom

// One day cell of the daily strip: the day number, the coins that day's puzzle pays, a check mark once
// the day is behind the player. Only the cell of today's open puzzle is pressable; it is drawn a little
// larger than the others and pressing it presses the main button (which is in its Daily state on the
// Daily page).
class DailyTableElementController : public loom::Component {
public:
    enum class DailyElementState : int { Passed = 0, CanPlay = 1, NextDays = 2 };

    static constexpr float kCellSize = 290;
    static constexpr float kPlayableCellSize = 298;

    loom::Handle<loom::Image> _bg;
    loom::Handle<loom::Image> _bgOverlay;
    loom::Handle<loom::Image> _outline;  // the thin frame that keeps a light cell visible on a light page
    loom::Handle<loom::Text> _dayNumberText;
    loom::Handle<loom::Text> _rewardText;
    loom::Handle<loom::SceneObject> _galka;
    loom::Handle<loom::RectTransform> _rewardContainer;
    loom::Handle<loom::Button> _button;

    // Shows the cell in `state` with the coins of its day and its (1-based) day number.
    void SetDailyElementState(DailyElementState state, int coins, int dayNumber);
    // Colours the cell for a resolved scheme (Light or Dark); Auto changes nothing.
    void ChangeColorTo(TvConstants::ColorSchemeSetting scheme);
    // Bound to the cell's button.
    void PlayGame();

    DailyElementState CurrentState() const { return _currentState; }

private:
    DailyElementState _currentState = DailyElementState::NextDays;
};
