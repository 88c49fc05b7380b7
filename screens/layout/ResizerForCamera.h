#pragma once

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace loom {
class SpriteRenderer;
}  // namespace loom

// Scales its sprite to fill the main camera's view: across, up, both, or both by the larger factor
// (keeping the sprite's aspect), times _resizeFactor; the other axes keep their scale. Done at the
// first activation when _resizeOnStart, and again whenever the screen's shape changes.
class ResizerForCamera : public loom::Component {
public:
    enum class ResizeType { OnlyX = 0, OnlyY = 1, BothXY = 2, SaveAspect = 3 };

    ResizeType _resizeType = ResizeType::SaveAspect;
    float _resizeFactor = 1.1f;
    bool _resizeOnStart = true;

    void Resize();
    // The scale for a sprite of `spriteSize` world units under a camera of orthographic half-height
    // `orthoHalfHeight` and `aspect`; a sprite of no size keeps `current`.
    static loom::Vec3 ScaleFor(ResizeType type, loom::Vec2 spriteSize, float orthoHalfHeight, float aspect, float factor,
                               loom::Vec3 current);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    loom::Handle<loom::SpriteRenderer> _spr;
    int screenWidth_ = -1, screenHeight_ = -1;
    bool resized_ = false;
};
