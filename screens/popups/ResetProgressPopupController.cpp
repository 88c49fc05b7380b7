/*
 * Carries a confirmation from opening to destruction: a press starts a shrink tween, and the
 * tween's end resets the progress if Yes was chosen, then destroys the popup. _closing lets only
 * the first press through, and _reset keeps the choice during the animation.
 */
#include "screens/popups/ResetProgressPopupController.h"

#include "engine/runtime/SceneObject.h"
#include "engine/tween/TweenTargets.h"
#include "game/services/SoundManager.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "game/views/buttons/BigButtonAnimationController.h"

namespace {

SoundManager* Sound() {
    Toolbox* toolbox = Toolbox::Instance();
    return toolbox ? toolbox->soundManager.Get() : nullptr;
}

}  // namespace

void ResetProgressPopupController::OnEnable() {
    PopupController::OnEnable();
    if (SoundManager* sound = Sound()) sound->PlayPopupSound();
    if (!opened_) {
        // Not cleared again, so the button's opening animation runs on the first activation only.
        opened_ = true;
        if (BigButtonAnimationController* yes = _yesButton.Get()) yes->OpenWithAnimation(nullptr, true, 1);
    }
}

void ResetProgressPopupController::CloseButtonPressed() {
    if (_closing) return;
    if (SoundManager* sound = Sound()) sound->PlayPopdownSound();
    _closing = true;
    loom::Transform& t = GetTransform();
    loom::Tweens::KillTweensOf(&t);
    // The callback holds a handle instead of this, because the popup may be gone when the tween
    // ends.
    loom::Handle<ResetProgressPopupController> self(this);
    loom::Tw::Scale(&t, kClosedScale, kCloseTime).SetEase(loom::Ease::InBack).OnComplete([self] {
        if (ResetProgressPopupController* me = self.Get()) me->CloseAnimationCompleted();
    });
    if (BigButtonAnimationController* yes = _yesButton.Get()) yes->CloseWithAnimation(nullptr, true, 1);
}

void ResetProgressPopupController::YesButtonPressed() {
    if (_closing) return;
    if (SoundManager* sound = Sound()) sound->PlayButtonSound();
    // Must be set before the close, whose completion reads it.
    _reset = true;
    CloseButtonPressed();
}

void ResetProgressPopupController::CloseAnimationCompleted() {
    if (!_closing) return;
    if (_reset) {
        if (!_sp)
            if (Toolbox* toolbox = Toolbox::Instance()) _sp = toolbox->statePersister;
        if (StatePersister* sp = _sp.Get()) sp->ResetProgress();
    }
    loom::Destroy(&Owner());
}
