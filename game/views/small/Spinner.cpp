/*
 * Scales the turn by the frame's time: at -150, a 0.02 s frame turns -3 degrees.
 */
#include "game/views/small/Spinner.h"

#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Time.h"

void Spinner::Update() {
    loom::Transform& t = GetTransform();
    t.SetLocalRotationZ(t.LocalEulerAngles().z + _rotationSpeed * loom::Time::DeltaTime());
}
