#include "screens/boot/NextSceneLoader.h"

#include "engine/os/Log.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "screens/boot/SceneSwitcherController.h"

void NextSceneLoader::Awake() {
    if (_framerate60) loom::Application::SetTargetFrameRate(60);
    loom::Input::SetMultiTouchEnabled(false);
}

void NextSceneLoader::Start() {
    StartServices();
    Toolbox* toolbox = Toolbox::Instance();
    SceneSwitcherController* switcher = toolbox ? toolbox->sceneSwitcherController.Get() : nullptr;
    if (!switcher) {
        loom::Log::Error("[NextSceneLoader] No scene switcher in the boot scene");
        return;
    }
    switcher->SwitchScene(_sceneToLoad, true);
}

void NextSceneLoader::OvServicesLoaded() {
    Toolbox* toolbox = Toolbox::Instance();
    if (StatePersister* sp = toolbox ? toolbox->statePersister.Get() : nullptr) sp->startOvServicesLoaded = true;
}

void NextSceneLoader::StartServices() {
    if (servicesStarts_ > 0) return;
    ++servicesStarts_;
    // The one call site of the service start. The state object's service start-up
    // (StatePersister::InitServices with OvServicesLoaded as its completion) is not in this build
    // yet: until it is, the services count as ready at once.
    OvServicesLoaded();
}
