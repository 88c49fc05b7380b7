/*
 * Keeps anchored placement and local position in agreement. The setters write the anchor fields
 * and end in Apply, which derives the local position from the parent's rectangle and then passes
 * the change down to child rectangles. A move made directly on the transform takes the opposite
 * path through OnLocalChanged, which solves for the anchored position; applying_ tells the two
 * directions apart. The rectangle itself is never stored: GetRect computes it on demand up the
 * parent chain.
 */
#include "engine/ui/RectTransform.h"

#include "engine/runtime/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace loom {

RectTransform::RectTransform() = default;

Rect RectTransform::ParentRect() const {
    if (auto* p = dynamic_cast<RectTransform*>(Parent())) return p->GetRect();
    return {};
}

// Interpolates between the two anchor points by the element's own pivot. With a parent rectangle
// at x -50 and width 200, anchors 0.25 and 0.75 give 0 and 100, so pivot 0.5 puts the origin at
// 50.
Vec2 RectTransform::AnchorReference() const {
    Rect pr = ParentRect();
    Vec2 amin{pr.x + anchorMin_.x * pr.width, pr.y + anchorMin_.y * pr.height};
    Vec2 amax{pr.x + anchorMax_.x * pr.width, pr.y + anchorMax_.y * pr.height};
    return amin + Vec2::Scale(amax - amin, pivot_);
}

// Anchors 0 to 1 in a parent 200 wide with a size delta of -20 give width 180, and pivot 0.5 then
// puts x at -90. The size turns negative when the delta is below minus the span.
Rect RectTransform::GetRect() const {
    Rect pr = ParentRect();
    Vec2 span{(anchorMax_.x - anchorMin_.x) * pr.width, (anchorMax_.y - anchorMin_.y) * pr.height};
    Vec2 size = span + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::Apply() {
    Vec2 p = AnchorReference() + anchoredPosition_;
    // The flag makes OnLocalChanged return early during this write, so the anchored position just
    // used as input is not recomputed from its own result.
    applying_ = true;
    SetLocalPosition({p.x, p.y, LocalPosition().z});
    applying_ = false;
    // Children are placed relative to this rectangle, so they need refreshing even when only the
    // size changed. Each child's Refresh runs Apply in turn, which carries the update down until a
    // child is not a RectTransform.
    RefreshChildren();
}

void RectTransform::RefreshChildren() {
    for (std::size_t i = 0; i < ChildCount(); ++i)
        if (auto* c = dynamic_cast<RectTransform*>(GetChild(i))) c->Refresh();
}

void RectTransform::Refresh() { Apply(); }

// The inverse of Apply: with the anchor origin at 50, a move to local x 70 stores an anchored x of
// 20.
void RectTransform::OnLocalChanged() {
    if (applying_) return;
    Vec3 lp = LocalPosition();
    anchoredPosition_ = Vec2{lp.x, lp.y} - AnchorReference();
}

void RectTransform::OnParentChanged() {
    // The local position stays (it was set for the new parent); the anchored position follows it.
    OnLocalChanged();
}

void RectTransform::SetAnchorMin(Vec2 v) { anchorMin_ = v; Apply(); }
void RectTransform::SetAnchorMax(Vec2 v) { anchorMax_ = v; Apply(); }
void RectTransform::SetAnchors(Vec2 min, Vec2 max) { anchorMin_ = min; anchorMax_ = max; Apply(); }
void RectTransform::SetPivot(Vec2 v) { pivot_ = v; Apply(); }
void RectTransform::SetAnchoredPosition(Vec2 v) { anchoredPosition_ = v; Apply(); }
void RectTransform::SetSizeDelta(Vec2 v) { sizeDelta_ = v; Apply(); }

// With anchored position 10, size delta 100 and pivot 0.5, the offsets are -40 and 60.
Vec2 RectTransform::OffsetMin() const { return anchoredPosition_ - Vec2::Scale(sizeDelta_, pivot_); }
Vec2 RectTransform::OffsetMax() const { return anchoredPosition_ + Vec2::Scale(sizeDelta_, Vec2{1, 1} - pivot_); }

void RectTransform::SetOffsetMin(Vec2 v) {
    // Read before the fields change, because OffsetMax depends on both of them. The opposite edge
    // therefore stays put: offsets -40 and 60 with a new minimum of -20 give size delta 80 and
    // anchored position 20, and the maximum is still 60.
    Vec2 max = OffsetMax();
    sizeDelta_ = max - v;
    anchoredPosition_ = v + Vec2::Scale(sizeDelta_, pivot_);
    Apply();
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 min = OffsetMin();
    sizeDelta_ = v - min;
    anchoredPosition_ = min + Vec2::Scale(sizeDelta_, pivot_);
    Apply();
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {-(left + right), -(bottom + top)};
    // Margins 10 left and 30 right with pivot 0.5 give size delta -40 and anchored x -10, hence
    // offsets 10 and -30.
    anchoredPosition_ = {left - (left + right) * pivot_.x, bottom - (bottom + top) * pivot_.y};
    Apply();
}

// Stores only the difference from the anchors' span: size 150 over a span of 200 becomes a delta
// of -50. With separated anchors the size still follows later changes of the parent.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect pr = ParentRect();
    int i = static_cast<int>(axis);
    float span = i == 0 ? (anchorMax_.x - anchorMin_.x) * pr.width : (anchorMax_.y - anchorMin_.y) * pr.height;
    if (i == 0) sizeDelta_.x = size - span;
    else sizeDelta_.y = size - span;
    Apply();
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    Rect r = GetRect();
    Affine2 m = WorldMatrix();
    return {m.Apply({r.x, r.y, 0}), m.Apply({r.x, r.y + r.height, 0}), m.Apply({r.x + r.width, r.y + r.height, 0}),
            m.Apply({r.x + r.width, r.y, 0})};
}

Rect RectTransform::WorldBounds() const {
    auto c = WorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const {
    // A rectangle scaled to nothing (a closed button) covers no point: its inverse would map every
    // point onto its centre.
    if (std::fabs(WorldMatrix2D().Determinant()) < 1e-20f) return false;
    Vec3 local = InverseTransformPoint({world.x, world.y, 0});
    Rect r = GetRect();
    // Edges are sorted because a negative size puts the far edge before the near one.
    float x0 = std::min(r.x, r.x + r.width), x1 = std::max(r.x, r.x + r.width);
    float y0 = std::min(r.y, r.y + r.height), y1 = std::max(r.y, r.y + r.height);
    return local.x >= x0 && local.x <= x1 && local.y >= y0 && local.y <= y1;
}

}  // namespace loom
