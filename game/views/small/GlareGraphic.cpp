/*
 * Computes the visible part of a slanted band in local units and draws it as a flat coloured
 * polygon. BandPolygon places a parallelogram from the material's offset and clips it to the left
 * and right sides; Draw transforms the result to the screen and splits it into triangles. An empty
 * outline means there is nothing to draw.
 */
#include "game/views/small/GlareGraphic.h"

#include <cmath>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/RectTransform.h"

namespace {

// Keeps the part of a convex polygon on the side of the line where f(p) >= 0.
template <class F>
std::vector<loom::Vec2> Clip(const std::vector<loom::Vec2>& poly, F f) {
    std::vector<loom::Vec2> out;
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        const loom::Vec2 a = poly[i], b = poly[(i + 1) % n];
        const float fa = f(a), fb = f(b);
        if (fa >= 0) out.push_back(a);
        // Where an edge crosses the line, the crossing point is added by linear interpolation: fa
        // = 3 and fb = -1 put it 3/4 of the way from a to b. The signs differ here, so fa - fb
        // cannot be zero.
        if ((fa >= 0) != (fb >= 0)) out.push_back(a + (b - a) * (fa / (fa - fb)));
    }
    return out;
}

}  // namespace

std::vector<loom::Vec2> GlareGraphic::BandPolygon() const {
    const loom::RectTransform* rt = Rect();
    if (!rt) return {};
    const loom::Rect r = rt->GetRect();
    // Without a material the band rests at -1, out of sight.
    const float offset = material_ ? material_->GetFloat(kOffset, -1) : -1;
    // -1: the band just left of the rectangle; 2: just right of it; linear between.
    const float w = r.width * bandWidth, s = r.width * slant;
    // With r.x = 0, width 100 and both fractions 0.35, w and s are 35: offset -1 gives left = -70,
    // 0.5 gives 15 and 2 gives 100.
    const float left = r.x - w - s + (offset + 1) / 3 * (r.width + w + s);
    std::vector<loom::Vec2> poly{{left, r.y}, {left + w, r.y}, {left + w + s, r.y + r.height}, {left + s, r.y + r.height}};
    // Only the sides need clipping, as the band has exactly the rectangle's height.
    poly = Clip(poly, [&](loom::Vec2 p) { return p.x - r.x; });
    poly = Clip(poly, [&](loom::Vec2 p) { return r.x + r.width - p.x; });
    // The shoelace sum gives twice the signed area; the sign depends on winding, hence the fabs
    // below.
    float area = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const loom::Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return std::fabs(area) > 0.5f ? poly : std::vector<loom::Vec2>{};  // a sliver along an edge is nothing
}

void GlareGraphic::Draw(loom::RenderContext& ctx) {
    loom::RectTransform* rt = Rect();
    if (!rt) return;
    const loom::Color c = FinalColor(ctx);
    if (c.a <= 0.001f) return;
    const std::vector<loom::Vec2> poly = BandPolygon();
    if (poly.empty()) return;
    const loom::Mat2x3 m = ctx.worldToScreen * loom::ToMat2x3(rt->WorldMatrix());
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(loom::Clamp01(v) * 255.0f)); };
    std::vector<loom::DrawVertex> vertices;
    std::vector<int> indices;
    for (const loom::Vec2& p : poly) {
        const loom::Vec2 s = m.Apply(p);
        vertices.push_back({s.x, s.y, byte(c.r), byte(c.g), byte(c.b), byte(c.a), 0.5f, 0.5f});
    }
    // A fan from the first point is enough because clipping a convex shape leaves it convex; 5
    // points give 3 triangles.
    for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    ctx.list.AddTriangles(ctx.device.WhitePixel(), vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                          static_cast<int>(indices.size()));
}
