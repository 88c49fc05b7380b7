/*
 * Lays text out in pixels and places it in canvas units. Prepare builds block_ at the canvas scale
 * and records that scale; Draw and FindLinkAt divide by it to get back to canvas units. The
 * setters only store values, so Draw, FindLinkAt and Links prepare the block again before using
 * it. PreferredSize works apart from this, measuring at scale 1 and caching the result.
 */
#include "engine/ui/Text.h"

#include "engine/render/RenderContext.h"
#include "engine/runtime/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace loom {

Text::Text() { raycastTarget_ = false; }

std::string Text::PlainText() const { return TextRasterizer::PlainText(text_); }

float Text::PixelScale() const {
    Canvas* c = GetCanvas();
    // The lower bound keeps the scale above zero, since it is used as a divisor.
    return c ? std::max(0.05f, c->ScaleFactor()) : 1.0f;
}

float Text::EffectiveSize(float scale) {
    if (!autoSize_) return fontSize_;
    RectTransform* rt = Rect();
    if (!rt) return fontSize_;
    Vec2 box = rt->Size();
    float size = fontSize_;
    // Each step takes off 8 percent but at least one unit, so 44 goes to 40.48, then about 37.24.
    // The loop ends at minSize_ even if the text still overflows, and a font size already at or
    // below it is returned unchanged.
    while (size > minSize_) {
        TextStyle st;
        st.pixelSize = std::max(4, static_cast<int>(std::lround(size * scale)));
        st.bold = bold_;
        st.lineSpacing = lineSpacing_;
        Vec2 m = TextRasterizer::Measure(text_, st, wrap_ ? box.x * scale : 0) / scale;
        if (m.x <= box.x + 0.5f && m.y <= box.y + 0.5f) break;
        size = std::max(minSize_, size - std::max(1.0f, size * 0.08f));
    }
    return size;
}

void Text::Prepare(float scale) {
    RectTransform* rt = Rect();
    float width = rt ? rt->Width() : 0;
    float outline = outlineWidth_;
    if (material_) outline = material_->GetFloat("_OutlineWidth", outline);
    TextStyle st;
    st.pixelSize = std::max(4, static_cast<int>(std::lround(EffectiveSize(scale) * scale)));
    st.bold = bold_;
    st.lineSpacing = lineSpacing_;
    st.align = HorizontalOf(alignment_);
    // A positive outline gets at least one pixel: width 1 at scale 0.3 would otherwise round to 0
    // and vanish.
    st.outline = outline > 0 ? std::max(1, static_cast<int>(std::lround(outline * scale))) : 0;
    block_.Update(text_, st, wrap_ ? width * scale : 0, width * scale);
    preparedScale_ = scale;
}

void Text::ForceMeshUpdate() { Prepare(PixelScale()); }

Vec2 Text::PreferredSize() const {
    RectTransform* rt = Rect();
    float wrapAt = wrap_ && rt ? rt->Width() : 0;
    // Every input of the measurement must be part of this key, or a stale size would be returned.
    // The text comes last so that cheaper comparisons can reject first.
    if (measuredSize_ == fontSize_ && measuredBold_ == bold_ && measuredSpacing_ == lineSpacing_ && measuredWrap_ == wrapAt &&
        measuredText_ == text_)
        return measured_;
    TextStyle st;
    st.pixelSize = std::max(4, static_cast<int>(std::lround(fontSize_)));
    st.bold = bold_;
    st.lineSpacing = lineSpacing_;
    Vec2 size = TextRasterizer::Measure(text_, st, 0);
    // Only the height is taken from the wrapped measurement: text 300 wide in a rectangle of 200
    // still reports width 300.
    if (wrapAt > 0 && size.x > wrapAt) size.y = TextRasterizer::Measure(text_, st, wrapAt).y;
    measuredText_ = text_;
    measuredSize_ = fontSize_;
    measuredBold_ = bold_;
    measuredSpacing_ = lineSpacing_;
    measuredWrap_ = wrapAt;
    measured_ = size;
    return size;
}

const std::vector<TextLink>& Text::Links() {
    ForceMeshUpdate();
    return block_.Layout().links;
}

int Text::FindLinkAt(Vec2 worldPoint) {
    RectTransform* rt = Rect();
    if (!rt) return -1;
    // Must run before preparedScale_ is read, so that block and scale belong to the same layout.
    ForceMeshUpdate();
    Vec3 local = rt->InverseTransformPoint({worldPoint.x, worldPoint.y, 0});
    return block_.LinkAt({local.x, local.y}, rt->GetRect(), 1.0f / preparedScale_, alignment_);
}

void Text::Draw(RenderContext& ctx) {
    RectTransform* rt = Rect();
    if (!rt || text_.empty()) return;
    Color face = FinalColor(ctx);
    if (face.a <= 0.001f) return;
    Color outline = outlineColor_;
    if (material_) {
        face = face * material_->GetColor("_FaceColor", Color::White());
        outline = material_->GetColor("_OutlineColor", outline);
    }
    // Uses the face alpha after the material's tint, so the outline fades together with the text.
    outline.a *= face.a;
    Prepare(PixelScale());
    Mat2x3 m = ctx.worldToScreen * ToMat2x3(rt->WorldMatrix());
    block_.Draw(ctx.device, ctx.list, m, rt->GetRect(), 1.0f / preparedScale_, alignment_, face, outline);
}

}  // namespace loom
