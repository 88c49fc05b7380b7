/*
 * Draws one soft dot whose place comes from the material, not from the object's transform. Draw
 * takes the world point into the rectangle's local space, drops points too far away, then fits the
 * dot inside the edges.
 */
#include "game/views/small/HighlightGraphic.h"

#include <algorithm>

#include "engine/render/DrawList.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/RectTransform.h"
#include "game/views/small/CandyTestScript.h"

void HighlightGraphic::Draw(loom::RenderContext& ctx) {
    loom::RectTransform* rt = Rect();
    if (!rt || !material_) return;
    const loom::Color c = FinalColor(ctx);
    if (c.a <= 0.001f) return;
    // The fallback lies so far off that the bounds test below rejects it.
    const loom::Vec4 at = material_->GetVector(CandyTestScript::kBlikPos, {-1e9f, -1e9f, 0, 0});
    const loom::Vec3 local = rt->InverseTransformPoint({at.x, at.y, 0});
    const loom::Rect r = rt->GetRect();
    // The highlight stays inside the rectangle: its centre is kept a radius in from the edges.
    const float rx = std::min(radius, r.width / 2), ry = std::min(radius, r.height / 2);
    // The centre may lie up to a radius outside and still draw: with edges at -200 and 200 and a
    // radius of 90, x = -250 passes and is clamped to -110.
    if (local.x < r.x - rx || local.x > r.x + r.width + rx || local.y < r.y - ry || local.y > r.y + r.height + ry) return;
    const float cx = std::clamp(local.x, r.x + rx, r.x + r.width - rx);
    const float cy = std::clamp(local.y, r.y + ry, r.y + r.height - ry);
    const loom::Mat2x3 m = ctx.worldToScreen * loom::ToMat2x3(rt->WorldMatrix());
    ctx.device.AddShape(ctx.list, loom::ShapeKind::SoftDot, m, loom::Rect{cx - rx, cy - ry, rx * 2, ry * 2}, 0, 0, c);
}
