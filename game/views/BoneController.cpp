#include "game/views/BoneController.h"

#include "engine/runtime/Input.h"
#include "engine/runtime/SceneObject.h"
#include "game/play/MainGameManager.h"

void BoneController::SetSelected(bool selected) {
    selected_ = selected;
    UpdateColor();
}

loom::Color BoneController::GetColor() const {
    return isGlasn ? loom::Color(0.95f, 0.55f, 0.2f) : loom::Color(0.25f, 0.55f, 0.9f);
}

void BoneController::UpdateColor() {}

void BoneController::RotateBG(float degrees) { backgroundRotation_ = degrees; }

void BoneController::PlayOneShot(float /*delay*/) {}

void BoneController::FadeInWithTime(float /*seconds*/) {}

bool BoneController::Contains(loom::Vec3 world) const {
    const loom::Vec3 centre = GetTransform().Position();
    const float dx = world.x - centre.x;
    const float dy = world.y - centre.y;
    return dx * dx + dy * dy <= hitRadius * hitRadius;
}

void BoneController::Update() {
    MainGameManager* manager = mainGameManager.Get();
    if (!manager) return;
    const bool held = loom::Input::PointerHeld();
    const bool inside = (held || loom::Input::PointerDown()) &&
                        Contains(manager->ScreenToWorld(loom::Input::PointerPosition()));
    if (inside && loom::Input::PointerDown()) manager->BoneSelectionStarted(this, false);
    else if (inside && held && !pointerInside_) manager->BoneSelectionEnter(this, false);
    pointerInside_ = inside && held;
}
