#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"

// A badge: while active it shows its sign object exactly when a current mission can be claimed
// (MissionsManager::NewMissionsSolved), checking at once and then every kCheckPeriod seconds.
class MissionsChecker : public loom::Component {
public:
    static constexpr float kCheckPeriod = 2.0f;

    // The object shown while a mission can be claimed.
    loom::Handle<loom::SceneObject> sign;

protected:
    void OnEnable() override;

private:
    loom::Routine CheckRoutine();
    void Check();
};
