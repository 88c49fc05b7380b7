/*
 * Closes in two steps that share _closing: the button press sets it and fires the trigger, and the
 * animation's end deactivates the owner only while it is set.
 */
#include "screens/popups/PopupController.h"

#include "engine/anim/Animator.h"
#include "engine/runtime/SceneObject.h"
#include "game/services/SoundManager.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"

void PopupController::Awake() {
    if (Toolbox* toolbox = Toolbox::Instance()) _sp = toolbox->statePersister.Get();
}

// Cleared on activation, so a popup shown again starts as open.
void PopupController::OnEnable() { _closing = false; }

void PopupController::CloseButtonPressed() {
    Toolbox* toolbox = Toolbox::Instance();
    if (SoundManager* sound = toolbox ? toolbox->soundManager.Get() : nullptr) sound->PlayPopdownSound();
    _closing = true;
    if (loom::Animator* a = animator.Get()) a->SetTrigger("Disappear");
}

void PopupController::CloseAnimationCompleted() {
    if (_closing) Owner().SetActive(false);
}
