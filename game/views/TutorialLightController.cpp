#include "game/views/TutorialLightController.h"

#include "engine/os/Log.h"
#include "engine/runtime/SceneObject.h"
#include "game/state/Toolbox.h"

void TutorialLightController::Awake() {
    if (Toolbox* toolbox = Toolbox::Instance()) toolbox->tutorialLightController = this;
    loom::DontDestroyOnLoad(this);
}

void TutorialLightController::ShowAt(loom::Vec2 position, bool big) {
    loom::Log::Debug("Showing tutorial light");
    position_ = position;
    big_ = big;
    shown_ = true;
    GetTransform().SetPosition({position.x, position.y, 0});
}
