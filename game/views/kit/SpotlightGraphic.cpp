/*
 * Draws the dimming as one mesh of three concentric rings around the hole: transparent at the rim,
 * full colour at the end of the feather, and full colour again far beyond the screen. Draw works
 * in screen space, after transforming the rectangle, while Raycast tests the same circle against
 * the world bounds. Both take the radius from the smaller side, so the visible hole and the
 * clickable one change together.
 */
#include "game/views/kit/SpotlightGraphic.h"

#include <cmath>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace {

// Colour channels are clamped before rounding to bytes. The fixed 0.5, 0.5 texture coordinate
// samples the middle of the white pixel, leaving the vertex colour unchanged.
loom::DrawVertex Vertex(loom::Vec2 p, loom::Color c) {
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(loom::Clamp01(v) * 255.0f)); };
    return {p.x, p.y, byte(c.r), byte(c.g), byte(c.b), byte(c.a), 0.5f, 0.5f};
}

}  // namespace

void SpotlightGraphic::Draw(loom::RenderContext& ctx) {
    loom::RectTransform* rt = Rect();
    if (!rt) return;
    const loom::Color c = FinalColor(ctx);
    if (c.a <= 0.001f) return;
    const loom::Mat2x3 m = ctx.worldToScreen * loom::ToMat2x3(rt->WorldMatrix());
    const loom::Rect r = rt->GetRect();
    const loom::Vec2 centre = m.Apply({r.x + r.width / 2, r.y + r.height / 2});
    // Length of a transformed unit x vector, used as the scale from local to screen units. It
    // stands for both axes, so the hole stays a circle.
    const float unit = std::sqrt(m.ApplyVector({1, 0}).x * m.ApplyVector({1, 0}).x + m.ApplyVector({1, 0}).y * m.ApplyVector({1, 0}).y);
    // For a 200 by 300 rectangle at scale 2, inner is 100 * 2 = 200 and, with a feather of 36,
    // edge is 272.
    const float inner = std::fabs(std::min(r.width, r.height) / 2 * unit);
    const float edge = inner + feather * unit;
    const float w = static_cast<float>(loom::Screen::Width()), h = static_cast<float>(loom::Screen::Height());
    // Far enough out that the ring still covers every corner when the hole sits near or somewhat
    // past a screen edge.
    const float outer = edge + 2 * std::sqrt(w * w + h * h) + 4096;
    const int n = segments < 8 ? 8 : segments;
    std::vector<loom::DrawVertex> vertices;
    std::vector<int> indices;
    vertices.reserve(static_cast<std::size_t>(n) * 3);
    indices.reserve(static_cast<std::size_t>(n) * 12);
    const float radii[3] = {inner, edge, outer};
    const float alphas[3] = {0, c.a, c.a};
    for (int i = 0; i < n; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(n) * 2 * loom::kPi;
        const loom::Vec2 dir{std::cos(a), std::sin(a)};
        for (int ring = 0; ring < 3; ++ring)
            vertices.push_back(Vertex(centre + dir * radii[ring], c.WithAlpha(alphas[ring])));
    }
    for (int i = 0; i < n; ++i) {
        // The last segment wraps to the first vertices and closes the ring. Each segment makes two
        // quads, so 72 segments give 216 vertices and 864 indices.
        const int j = (i + 1) % n;
        for (int ring = 0; ring < 2; ++ring) {
            const int a0 = i * 3 + ring, a1 = a0 + 1, b0 = j * 3 + ring, b1 = b0 + 1;
            indices.insert(indices.end(), {a0, b0, a1, a1, b0, b1});
        }
    }
    ctx.list.AddTriangles(ctx.device.WhitePixel(), vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                          static_cast<int>(indices.size()));
}

bool SpotlightGraphic::Raycast(loom::Vec2 worldPoint) const {
    if (!RaycastTarget() || color_.a < 0.05f) return false;
    const loom::RectTransform* rt = Rect();
    if (!rt) return false;
    const loom::Rect bounds = rt->WorldBounds();
    const loom::Vec2 centre{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    const float radius = std::min(bounds.width, bounds.height) / 2;
    const loom::Vec2 d = worldPoint - centre;
    // Squared lengths save a root. The feather is not counted, so the soft edge already blocks.
    return d.x * d.x + d.y * d.y > radius * radius;  // blocks outside the light
}
