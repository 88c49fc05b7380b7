#include "game/views/GooLineController.h"

#include "engine/runtime/SceneObject.h"

loom::Vec3 GooLineController::Origin() const { return GetTransform().Position(); }

void GooLineController::DrawLine(loom::Vec3 end, float startSize, float endSize, float distance) {
    endPos = end;
    lastStartSize = startSize;
    lastEndSize = endSize;
    lastDistance = distance;
}

void GooLineController::FullClear() {}
