/*
 * Mirrors the missions manager's solved flag onto a sign object, from a routine started at each
 * enable.
 */
#include "screens/missions/MissionsChecker.h"

#include "engine/runtime/SceneObject.h"
#include "screens/missions/MissionsManager.h"
#include "screens/boot/ScreensToolbox.h"

void MissionsChecker::OnEnable() {
    // The routine stops by itself when the badge becomes inactive.
    StartRoutine(CheckRoutine());
}

loom::Routine MissionsChecker::CheckRoutine() {
    for (;;) {
        Check();
        co_await loom::WaitSeconds{kCheckPeriod};
    }
}

void MissionsChecker::Check() {
    loom::SceneObject* object = sign.Get();
    if (!object) return;
    MissionsManager* manager = ScreensToolbox::Missions();
    // With no manager registered the sign is hidden, not left in its last state.
    object->SetActive(manager && manager->NewMissionsSolved());
}
