#include "game/views/TutorialMessagePopupController.h"

#include "engine/runtime/SceneObject.h"

void TutorialMessagePopupController::OnButtonPressed() {
    ++presses_;
    Owner().SetActive(false);
}
