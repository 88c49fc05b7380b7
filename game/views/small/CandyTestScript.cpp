/*
 * Passes the highlight's position to the material each frame, provided both are set; w is 0.
 */
#include "game/views/small/CandyTestScript.h"

#include "engine/runtime/SceneObject.h"

void CandyTestScript::Update() {
    const loom::Transform* highlight = blikPos.Get();
    if (!candyMat || !highlight) return;
    const loom::Vec3 p = highlight->Position();
    candyMat->SetVector(kBlikPos, {p.x, p.y, p.z, 0});
}
