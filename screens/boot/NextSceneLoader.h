#pragma once

#include <string>

#include "engine/runtime/Component.h"

// The boot scene's starter: when created it asks for 60 frames per second (when _framerate60 is set)
// and turns multi-touch off; when it starts it starts the service layer once and asks the scene
// switcher for the boot switch to _sceneToLoad.
class NextSceneLoader : public loom::Component {
public:
    std::string _sceneToLoad = "StartScene";
    bool _framerate60 = true;

    // The services' completion: raises GameSession::startOvServicesLoaded.
    static void OvServicesLoaded();
    // How many times this process started the services (at most once).
    static int ServicesStartCount() { return servicesStarts_; }
    static void ResetForTesting() { servicesStarts_ = 0; }

protected:
    void Awake() override;
    void Start() override;

private:
    static void StartServices();
    static inline int servicesStarts_ = 0;
};
