/*
 * Applies the device's rotation lock to the application's four orientation permissions. The
 * service creates the lock component at start-up; the component records the permissions in Awake,
 * then reads the system setting there and at each focus gain, and writes back either the recorded
 * values or all false.
 */
#include "platform/services/AndroidAutoRotationLockService.h"

#include "core/runtime/ThreadDispatcher.h"
#include "engine/runtime/SceneObject.h"
#include "platform/qbkit/NativeBridge.h"
#include "platform/services/ScreenAutoRotation.h"

namespace Modules::General {

bool AndroidScreenOrientationUtility::AllowAutoRotation() {
    int value = 0;
    ThreadDispatcher::CheckThreadAttach([&] { value = NativeBridge::Current().GetSystemSettingInt("accelerometer_rotation"); });
    return value == 1;
}

void AndroidAutoRotationLock::Awake() {
    loom::DontDestroyOnLoad(this);
    // The recording must come before Apply, which may clear the live permissions; read afterwards,
    // they would all be false and nothing could be restored.
    autorotateToPortrait = ScreenAutoRotation::AutorotateToPortrait();
    autorotateToPortraitUpsideDown = ScreenAutoRotation::AutorotateToPortraitUpsideDown();
    autorotateToLandscapeLeft = ScreenAutoRotation::AutorotateToLandscapeLeft();
    autorotateToLandscapeRight = ScreenAutoRotation::AutorotateToLandscapeRight();
    Apply();
}

void AndroidAutoRotationLock::OnApplicationFocus(bool focused) {
    // The player can change the setting only outside the application's own code, so it is read
    // again on return.
    if (focused) Apply();
}

void AndroidAutoRotationLock::Apply() {
    if (AndroidScreenOrientationUtility::AllowAutoRotation()) {
        ScreenAutoRotation::SetAll(autorotateToPortrait, autorotateToPortraitUpsideDown, autorotateToLandscapeLeft,
                                   autorotateToLandscapeRight);
    } else {
        ScreenAutoRotation::SetAll(false, false, false, false);
    }
}

void AndroidAutoRotationLockService::InitializeService(Ioc::IServiceContainer&, CompleteCallback onCompleteCallback,
                                                       ErrorCallback) {
    // Each permission counts as 0 or 1: portrait plus landscape left gives 2 and creates the
    // object, while portrait alone gives 1 and leaves nothing to lock.
    const int allowed = int(ScreenAutoRotation::AutorotateToPortrait()) +
                        int(ScreenAutoRotation::AutorotateToPortraitUpsideDown()) +
                        int(ScreenAutoRotation::AutorotateToLandscapeLeft()) +
                        int(ScreenAutoRotation::AutorotateToLandscapeRight());
    if (allowed > 1) loom::SceneObject::Create("AndroidAutoRotationLock")->AddComponent<AndroidAutoRotationLock>();
    if (onCompleteCallback) onCompleteCallback();
}

}  // namespace Modules::General
