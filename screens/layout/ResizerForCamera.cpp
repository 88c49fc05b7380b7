/*
 * Scales a sprite to the main camera's orthographic view. Start looks up the sprite, so Resize has
 * no effect before it; after the first Resize call, LateUpdate repeats the fit whenever the
 * screen's size changes.
 */
#include "screens/layout/ResizerForCamera.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Screen.h"

loom::Vec3 ResizerForCamera::ScaleFor(ResizeType type, loom::Vec2 spriteSize, float orthoHalfHeight, float aspect, float factor,
                                      loom::Vec3 current) {
    if (!(spriteSize.x > 0) || !(spriteSize.y > 0)) return current;
    // The view is twice the half height tall, and that times the aspect wide. For a half height of
    // 5, an aspect of 0.5 and a 4 x 4 sprite, sx is 1.25 and sy is 2.5.
    const float sx = 2 * orthoHalfHeight * aspect / spriteSize.x;
    const float sy = 2 * orthoHalfHeight / spriteSize.y;
    loom::Vec3 scale = current;
    switch (type) {
        case ResizeType::OnlyX: scale.x = sx * factor; break;
        case ResizeType::OnlyY: scale.y = sy * factor; break;
        case ResizeType::BothXY:
            scale.x = sx * factor;
            scale.y = sy * factor;
            break;
        case ResizeType::SaveAspect:
            // The larger ratio makes the sprite cover the view at factor 1, with the other axis
            // running over the edge.
            scale.x = scale.y = std::max(sx, sy) * factor;
            break;
    }
    return scale;
}

void ResizerForCamera::Start() {
    _spr = GetComponent<loom::SpriteRenderer>();
    if (_resizeOnStart) Resize();
}

void ResizerForCamera::LateUpdate() {
    // A window that changes its shape changes the camera's view.
    if (resized_ && (loom::Screen::Width() != screenWidth_ || loom::Screen::Height() != screenHeight_)) Resize();
}

void ResizerForCamera::Resize() {
    loom::SpriteRenderer* sprite = _spr.Get();
    loom::Camera* camera = loom::Camera::Main();
    // Recorded before the early return, so a missing sprite or camera is not retried every frame
    // but at the next size change.
    resized_ = true;
    screenWidth_ = loom::Screen::Width();
    screenHeight_ = loom::Screen::Height();
    if (!sprite || !camera) return;
    GetTransform().SetLocalScale(ScaleFor(_resizeType, sprite->Size(), camera->OrthographicSize(), camera->Aspect(), _resizeFactor,
                                          GetTransform().LocalScale()));
}
