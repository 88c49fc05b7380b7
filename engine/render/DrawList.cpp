/*
 * Turns images into textured triangles and keeps them in shared vertex and index arrays, with one
 * item per submission pointing at its ranges. AddImage cuts the image into one cell or a
 * nine-slice grid, clips the cells against the fill shape in local space, and only then transforms
 * the points to the screen and passes them to AddTriangles. The sort key set beforehand is stamped
 * on each item as it is added. A frame runs Clear, then the adds, then Sort before the items are
 * read in drawing order.
 */
#include "engine/render/DrawList.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace loom {
namespace {

// A corner in local units with its place in the texture in pixels, so that clipping can cut both
// together.
struct PolyPoint {
    float x, y, u, v;
};
using Poly = std::vector<PolyPoint>;

// Keeps the part of `in` where nx * x + ny * y <= k.
Poly Clip(const Poly& in, float nx, float ny, float k) {
    // Walks the edges p to q of a convex polygon: corners on the kept side or on the line stay,
    // and an edge that crosses the line adds the crossing point. The result is convex again, so it
    // can be clipped by the next plane, and it is empty when nothing is left.
    Poly out;
    if (in.empty()) return out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const PolyPoint& p = in[i];
        const PolyPoint& q = in[(i + 1) % in.size()];
        float dp = nx * p.x + ny * p.y - k, dq = nx * q.x + ny * q.y - k;
        if (dp <= 0) out.push_back(p);
        if ((dp <= 0) != (dq <= 0)) {
            // The distances lie on different sides, so the divisor is never zero. With dp = -1 and
            // dq = 3, t = -1 / -4 = 0.25: the cut is a quarter of the way from p to q.
            float t = dp / (dp - dq);
            out.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.u + (q.u - p.u) * t, p.v + (q.v - p.v) * t});
        }
    }
    return out;
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

DrawVertex MakeVertex(Vec2 p, Color c, float u, float v) {
    return {p.x, p.y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a), u, v};
}

// Also puts the sort key back to layer 0, order 0, so a key set before Clear does not carry over.
void DrawList::Clear() {
    items_.clear();
    vertices_.clear();
    indices_.clear();
    seq_ = 0;
    layer_ = order_ = 0;
}

void DrawList::AddTriangles(const Texture* texture, const DrawVertex* v, int vertexCount, const int* idx,
                            int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    // The ranges are taken before the arrays grow, so they start where this item's data will land.
    // Indices are stored as given, counted from the item's own first vertex; a reader has to add
    // firstVertex or offset the vertex pointer.
    Item item{layer_, order_, seq_++, texture, static_cast<std::uint32_t>(vertices_.size()),
              static_cast<std::uint32_t>(vertexCount), static_cast<std::uint32_t>(indices_.size()),
              static_cast<std::uint32_t>(indexCount)};
    vertices_.insert(vertices_.end(), v, v + vertexCount);
    indices_.insert(indices_.end(), idx, idx + indexCount);
    items_.push_back(item);
}

void DrawList::AddImage(const Texture* texture, Rect src, Borders sb, const Mat2x3& m, Rect local, Borders db,
                        Color color, const FillSpec& fill) {
    if (color.a <= 0.001f || local.width == 0 || local.height == 0) return;
    // A fill of 1 or more makes no clip pieces further down and draws the whole image.
    if (fill.method != FillMethod::None && fill.amount <= 0) return;
    float tw = texture ? static_cast<float>(texture->Width()) : 1.0f;
    float th = texture ? static_cast<float>(texture->Height()) : 1.0f;
    // An empty source region means the whole texture. Without a texture the size counts as 1 by 1,
    // which also keeps the later division by tw and th valid.
    if (src.width <= 0 || src.height <= 0) src = {0, 0, tw, th};

    // Grid lines: xs/ys in local units (y up), us/vs in texture pixels (v down).
    float w = std::fabs(local.width), h = std::fabs(local.height);
    // Borders wider than the image shrink in proportion so that the inner grid lines do not cross:
    // left 30 and right 10 in a width of 20 give k = 0.5, so 15 and 5.
    if (db.left + db.right > w && db.left + db.right > 0) {
        float k = w / (db.left + db.right);
        db.left *= k; db.right *= k;
    }
    if (db.bottom + db.top > h && db.bottom + db.top > 0) {
        float k = h / (db.bottom + db.top);
        db.bottom *= k; db.top *= k;
    }
    float x0 = local.x, x1 = local.x + local.width, y0 = local.y, y1 = local.y + local.height;
    float xs[4] = {x0, x0 + db.left, x1 - db.right, x1};
    float ys[4] = {y0, y0 + db.bottom, y1 - db.top, y1};
    // Local y goes up while texture v goes down, so the bottom row gets the largest v. For src.y =
    // 0, height 64, bottom 8 and top 4 the lines are 64, 56, 4, 0.
    float us[4] = {src.x, src.x + sb.left, src.x + src.width - sb.right, src.x + src.width};
    float vs[4] = {src.y + src.height, src.y + src.height - sb.bottom, src.y + sb.top, src.y};
    int cells = (sb.Any() || db.Any()) ? 3 : 1;
    if (cells == 1) {
        xs[1] = x1; ys[1] = y1; us[1] = us[3]; vs[1] = vs[3];
    }

    // Fill clipping as half-planes in local space.
    struct Plane { float nx, ny, k; };
    std::vector<std::vector<Plane>> pieces;  // a union of convex pieces, each an intersection of planes
    if (fill.method == FillMethod::Horizontal && fill.amount < 1) {
        // With x from 0 to 100 and amount 0.25, origin 0 cuts at 25 and keeps x <= 25; origin 1
        // cuts at 75 and keeps -x <= -75, which is x >= 75.
        float cut = fill.origin == 1 ? x1 - (x1 - x0) * fill.amount : x0 + (x1 - x0) * fill.amount;
        pieces.push_back({fill.origin == 1 ? Plane{-1, 0, -cut} : Plane{1, 0, cut}});
    } else if (fill.method == FillMethod::Vertical && fill.amount < 1) {
        float cut = fill.origin == 1 ? y1 - (y1 - y0) * fill.amount : y0 + (y1 - y0) * fill.amount;
        pieces.push_back({fill.origin == 1 ? Plane{0, -1, -cut} : Plane{0, 1, cut}});
    } else if (fill.method == FillMethod::Radial360 && fill.amount < 1) {
        float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        const float startAngles[4] = {-90, 0, 90, 180};  // bottom, right, top, left (degrees, y up)
        float start = startAngles[std::clamp(fill.origin, 0, 3)] * kDeg2Rad;
        float sweep = std::clamp(fill.amount, 0.0f, 1.0f) * 2 * kPi;
        float dir = fill.clockwise ? -1.0f : 1.0f;
        // Split into pieces of at most half a turn; each is the region between two rays.
        float done = 0;
        // Two half-planes can bound a wedge of at most half a turn, hence the split. Clockwise
        // from the top with amount 0.75, the first piece is the right half and the second the
        // bottom left quarter. The small tolerance stops rounding from adding a sliver at the end.
        while (done < sweep - 1e-6f) {
            float part = std::min(kPi, sweep - done);
            float a0 = start + dir * done, a1 = start + dir * (done + part);
            float lo = dir > 0 ? a0 : a1, hi = dir > 0 ? a1 : a0;  // counter-clockwise from lo to hi
            // Left of the ray at lo, right of the ray at hi.
            Plane p0{std::sin(lo), -std::cos(lo), 0}, p1{-std::sin(hi), std::cos(hi), 0};
            // Moves each line so that it passes through the centre of the image. For lo = 0 the
            // plane is -y <= -cy, the part above the centre.
            p0.k = p0.nx * cx + p0.ny * cy;
            p1.k = p1.nx * cx + p1.ny * cy;
            pieces.push_back({p0, p1});
            done += part;
        }
    }

    std::vector<DrawVertex> verts;
    std::vector<int> idx;
    // Fans the polygon out from its first corner, which is valid because it is convex: four
    // corners give triangles 0 1 2 and 0 2 3. Fewer than three corners, as after a clip that
    // removed everything, add nothing.
    auto emit = [&](const Poly& poly) {
        if (poly.size() < 3) return;
        int base = static_cast<int>(verts.size());
        for (const auto& p : poly)
            verts.push_back(MakeVertex(m.Apply({p.x, p.y}), color, p.u / tw, p.v / th));
        for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) {
            idx.push_back(base);
            idx.push_back(base + i);
            idx.push_back(base + i + 1);
        }
    };
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            if (xs[i + 1] - xs[i] == 0 || ys[j + 1] - ys[j] == 0) continue;
            Poly quad{{xs[i], ys[j], us[i], vs[j]}, {xs[i + 1], ys[j], us[i + 1], vs[j]},
                      {xs[i + 1], ys[j + 1], us[i + 1], vs[j + 1]}, {xs[i], ys[j + 1], us[i], vs[j + 1]}};
            if (pieces.empty()) {
                emit(quad);
                continue;
            }
            // The pieces meet only along their rays, so no area is drawn twice, which would show
            // with a translucent colour.
            for (const auto& planes : pieces) {
                Poly p = quad;
                for (const auto& pl : planes) p = Clip(p, pl.nx, pl.ny, pl.k);
                emit(p);
            }
        }
    }
    // All cells go in as one item, so nothing can sort between the parts of an image.
    AddTriangles(texture, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
}

void DrawList::Sort() {
    // Only items move; their ranges still fit, as the vertex and index arrays keep their order.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.seq < b.seq;
    });
}

}  // namespace loom
