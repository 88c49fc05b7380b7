#pragma once

#include "engine/runtime/Handle.h"
#include "screens/popups/PopupController.h"

class BigButtonAnimationController;

// The confirmation the settings' reset button opens. Yes wipes the player's progress once the popup
// has shrunk away (the state object keeps the sound, music and notification switches and shows the
// start scene); the close button only shrinks it away. The popup destroys itself either way.
class ResetProgressPopupController : public PopupController {
public:
    static constexpr float kCloseTime = 0.2f;
    static constexpr float kClosedScale = 0.9f;

    loom::Handle<BigButtonAnimationController> _yesButton;

    void CloseButtonPressed() override;
    void CloseAnimationCompleted() override;
    void YesButtonPressed();

    bool ResetChosen() const { return _reset; }

protected:
    void OnEnable() override;

private:
    bool _reset = false;
    bool opened_ = false;
};
