/*
 * Copies a rectangle's size and centre into a box collider, first on reset and then in LateUpdate
 * whenever the rectangle differs from the one last applied.
 */
#include "core/helpers/Box2dColliderScaler.h"

#include "engine/runtime/SceneObject.h"

namespace Modules::General {

void Box2dColliderScaler::Reset() {
    if (!rootTransform) rootTransform = Owner().TransformAs<loom::RectTransform>();
    if (!rootCollider) rootCollider = GetComponent<loom::BoxCollider2D>();
    Fit();
}

void Box2dColliderScaler::Fit() {
    if (!rootTransform || !rootCollider) return;
    const loom::Rect rect = rootTransform->GetRect();
    rootCollider->SetSize(rect.Size());
    rootCollider->SetOffset(rect.Center());
    fitted_ = rect;
}

void Box2dColliderScaler::LateUpdate() {
    if (!rootTransform || !rootCollider) return;
    const loom::Rect rect = rootTransform->GetRect();
    // The position counts as well as the size, because a change of x or y moves the centre and
    // with it the collider's offset.
    if (rect.width != fitted_.width || rect.height != fitted_.height || rect.x != fitted_.x || rect.y != fitted_.y) Fit();
}

}  // namespace Modules::General
