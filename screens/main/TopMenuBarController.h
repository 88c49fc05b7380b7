#pragma once

#include "engine/runtime/Component.h"
#include "screens/main/MainButtonController.h"

// The top bar of the screens; it follows the screen state of the main button's captions.
class TopMenuBarController : public loom::Component {
public:
    void SetWinPopupState() { state_ = MainButtonController::State::WinPopup; }
    void SetWinPopupDailyPuzzleState() { state_ = MainButtonController::State::WinPopupDailyPuzzle; }

    MainButtonController::State CurrentState() const { return state_; }

private:
    MainButtonController::State state_ = MainButtonController::State::Home;
};
