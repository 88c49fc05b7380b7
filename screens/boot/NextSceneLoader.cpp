/*
 * Boots the game: sets the frame rate and touch input, starts the services and asks the switcher
 * for the first scene. The switch is requested without waiting for the services, whose completion
 * is noted on the current session by OvServicesLoaded.
 */
#include "screens/boot/NextSceneLoader.h"

#include "engine/os/Log.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "analytics/AnalyticsServiceTypes.h"
#include "core/startup/StartupTypes.h"
#include "platform/services/PlatformServiceTypes.h"
#include "game/state/GameSession.h"
#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"
#include "screens/popups/SettingsPictures.h"
#include "screens/boot/SceneSwitcherController.h"
#include "screens/boot/ScreensToolbox.h"

void NextSceneLoader::Awake() {
    if (_framerate60) loom::Application::SetTargetFrameRate(60);
    loom::Input::SetMultiTouchEnabled(false);
}

void NextSceneLoader::Start() {
    SettingsPictures::PaintAhead();  // beside the boot, for the start scene's settings popup
    StartServices();
    SceneSwitcherController* switcher = ScreensToolbox::Switcher();
    // The services have been started by now, but without a switcher the game stays in the boot
    // scene.
    if (!switcher) {
        loom::Log::Error("[NextSceneLoader] No scene switcher in the boot scene");
        return;
    }
    switcher->SwitchScene(_sceneToLoad, true);
}

// Touches no member of the loader, only the current session; without a session the call has no
// effect.
void NextSceneLoader::OvServicesLoaded() {
    if (GameSession* session = GameSession::Current()) session->startOvServicesLoaded = true;
}

void NextSceneLoader::StartServices() {
    // Counts the start before doing any work, so a repeated call cannot register or start the
    // services twice.
    if (servicesStarts_ > 0) return;
    ++servicesStarts_;
    // The start-up queue creates its services by class name: make the classes of the layers below
    // known before it runs.
    Modules::General::RegisterStartupServiceTypes();
    Modules::General::RegisterPlatformServiceTypes();
    Modules::Analytics::RegisterAnalyticsServiceTypes();
    Toolbox* toolbox = Toolbox::Instance();
    StatePersister* sp = toolbox ? toolbox->statePersister.Get() : nullptr;
    if (!sp) {
        loom::Log::Error("[NextSceneLoader] No state object: starting without the service layer");
        // Reports the services as loaded even though none were started, so that code waiting for
        // the session's flag is not held up.
        OvServicesLoaded();
        return;
    }
    sp->InitServices(&NextSceneLoader::OvServicesLoaded);
}
