/*
 * Supplies what drawn elements share: the lookup of their rectangle and canvas, a rectangular hit
 * test that fails without a RectTransform, and the final colour.
 */
#include "engine/ui/Graphic.h"

#include "engine/render/RenderContext.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace loom {

RectTransform* Graphic::Rect() const { return Owner().TransformAs<RectTransform>(); }

Canvas* Graphic::GetCanvas() const {
    // Re-checked every time: the element may have moved under another canvas.
    canvas_ = GetComponentInParent<Canvas>(true);
    return canvas_;
}

bool Graphic::Raycast(Vec2 p) const {
    RectTransform* rt = Rect();
    return rt && rt->ContainsWorldPoint(p);
}

// Alphas multiply: a colour alpha of 0.8 under an inherited 0.5 and a material fade of 0.5 gives
// 0.2.
Color Graphic::FinalColor(const RenderContext& ctx) const {
    Color c = color_ * tint_;
    float fade = 1;
    if (material_) {
        c = c * material_->GetColor("_Color", Color::White());
        fade = material_->GetFloat("_Fade", 1);
    }
    c.a *= ctx.alpha * fade;
    return c;
}

}  // namespace loom
