#pragma once

#include "core/startup/IInitializableService.h"
#include "core/startup/InitQueueServiceAttribute.h"
#include "core/system/TypeBuilder.h"
#include "engine/runtime/Component.h"

namespace Modules::General {

// Reads the device's rotation lock (the system setting "accelerometer_rotation"; 1: the screen may
// turn). A failing native read raises to the caller.
class AndroidScreenOrientationUtility {
public:
    AndroidScreenOrientationUtility() = delete;
    static bool AllowAutoRotation();
};

// Makes the application follow the device's rotation lock: records the permissions the build allows and,
// whenever the application gains focus, restores them while the lock is off or clears all four while it
// is on (the screen keeps its orientation). Lives across scene loads.
class AndroidAutoRotationLock final : public loom::Component {
public:
    bool autorotateToPortrait = false;
    bool autorotateToPortraitUpsideDown = false;
    bool autorotateToLandscapeLeft = false;
    bool autorotateToLandscapeRight = false;

    void Apply();

protected:
    void Awake() override;
    void OnApplicationFocus(bool focused) override;
};

// Start-up service: where the build allows more than one orientation, makes the persistent object
// "AndroidAutoRotationLock" with the lock component; completes in every case. Never bound.
class AndroidAutoRotationLockService final : public IInitializableService {
public:
    void InitializeService(Ioc::IServiceContainer& container, CompleteCallback onCompleteCallback,
                           ErrorCallback onErrorCallback) override;
};

MODULES_TYPE(AndroidAutoRotationLock, "Modules.General.AndroidAutoRotationLock", .NoPublicConstructor())
MODULES_TYPE(AndroidAutoRotationLockService, "Modules.General.AndroidAutoRotationLockService",
             .Bases<IInitializableService>().Attribute(InitQueueServiceAttribute(5)))

}  // namespace Modules::General
