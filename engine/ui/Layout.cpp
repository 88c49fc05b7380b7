/*
 * Sizes and positions interface rectangles from their contents. A rebuild walks the tree from the
 * leaves up: at each active object the fitter sets the object's own size, then the layout group
 * arranges its children inside it. Sizes come from PreferredSize queries, which may recurse
 * through nested groups, and positions are written by Place in a top-left system with y pointing
 * down. The same child filter serves measuring and arranging, so both work on the same set.
 */
#include "engine/ui/Layout.h"

#include "engine/runtime/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace loom {
namespace {

// Position of a block of `size` inside `space` for an alignment column (0 left, 1 centre, 2 right).
float Align(int index, float space, float size) {
    // Also used for rows, with 0 as the top. Content larger than the space gives a negative offset
    // when centred: size 140 in space 100 starts at -20 and overflows equally on both sides.
    return index == 0 ? 0 : index == 1 ? (space - size) / 2 : space - size;
}

void Rebuild(SceneObject& o) {
    if (!o.ActiveInHierarchy()) return;
    // Children go first, because a fitter here may measure children whose own fitters have to set
    // their size beforehand.
    for (std::size_t i = 0; i < o.ChildCount(); ++i) Rebuild(*o.Child(i));
    // The fitter runs before the group, since Arrange reads the rectangle's size to align and
    // expand the children.
    if (auto* f = o.GetComponent<ContentSizeFitter>(); f && f->Enabled()) f->Apply();
    if (auto* g = o.GetComponent<LayoutGroup>(); g && g->Enabled()) g->Arrange();
}

}  // namespace

// ------------------------------------------------------------------------------------------- helpers

RectTransform* LayoutGroup::Rect() const { return Owner().TransformAs<RectTransform>(); }

// Keeps sibling order and leaves out inactive children, those without a RectTransform and those
// whose enabled LayoutElement asks to be ignored. A skipped child takes no spacing either.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (std::size_t i = 0; i < Owner().ChildCount(); ++i) {
        SceneObject* c = Owner().Child(i);
        if (!c->ActiveSelf()) continue;
        auto* rt = c->TransformAs<RectTransform>();
        if (!rt) continue;
        if (auto* le = c->GetComponent<LayoutElement>(); le && le->Enabled() && le->IgnoreLayout()) continue;
        out.push_back(rt);
    }
    return out;
}

// Takes the child's top-left corner as distances from the parent's top-left and converts it to a
// pivot position. For x 10, y 20, size 100x40 and a centred pivot, the anchored position is (60,
// -40). Anchors are set to a single point first, so that the size delta is the actual size.
void LayoutGroup::Place(RectTransform& child, float x, float y, Vec2 size) {
    child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDelta(size);
    Vec2 pivot = child.Pivot();
    child.SetAnchoredPosition({x + pivot.x * size.x, -y - (1 - pivot.y) * size.y});
}

Vec2 LayoutRebuilder::PreferredSize(RectTransform* rt) {
    if (!rt) return {};
    SceneObject& o = rt->Owner();
    Vec2 size = rt->Size();
    Vec2 out{-1, -1};
    if (auto* le = o.GetComponent<LayoutElement>(); le && le->Enabled()) out = le->PreferredSize();
    // Each axis falls back separately: the layout element's value, then the group's or graphic's,
    // then the current size. An element that asks for a width of 120 and leaves its height
    // negative still gets the height of its text.
    if (out.x < 0 || out.y < 0) {
        Vec2 own{-1, -1};
        // An enabled group takes precedence over a graphic on the same object, so a panel with a
        // background image is measured by its children.
        if (auto* g = o.GetComponent<LayoutGroup>(); g && g->Enabled()) own = g->PreferredSize();
        else if (auto* gr = o.GetComponent<Graphic>(); gr && gr->Enabled()) own = gr->PreferredSize();
        if (out.x < 0) out.x = own.x;
        if (out.y < 0) out.y = own.y;
    }
    if (out.x < 0) out.x = size.x;
    if (out.y < 0) out.y = size.y;
    return out;
}

// -------------------------------------------------------------------------------------------- linear

Vec2 LinearLayoutGroup::PreferredSize() const {
    auto kids = LayoutChildren();
    float main = 0, cross = 0;
    for (auto* k : kids) {
        // Children the group sizes count with their preferred size, the others with their own.
        Vec2 pref = LayoutRebuilder::PreferredSize(k);
        float w = controlWidth_ ? pref.x : k->Size().x;
        float h = controlHeight_ ? pref.y : k->Size().y;
        main += vertical_ ? h : w;
        cross = std::max(cross, vertical_ ? w : h);
    }
    // Spacing lies between children only: three children with spacing 10 add 20.
    if (!kids.empty()) main += spacing_ * static_cast<float>(kids.size() - 1);
    Vec2 size = vertical_ ? Vec2{cross, main} : Vec2{main, cross};
    return {size.x + padding_.left + padding_.right, size.y + padding_.top + padding_.bottom};
}

void LinearLayoutGroup::Arrange() {
    RectTransform* rt = Rect();
    if (!rt) return;
    auto kids = LayoutChildren();
    // Reversing the list before measuring keeps `kids` and `sizes` matched by index.
    if (reverse_) std::reverse(kids.begin(), kids.end());
    Vec2 box = rt->Size();
    float innerW = box.x - padding_.left - padding_.right, innerH = box.y - padding_.top - padding_.bottom;
    std::vector<Vec2> sizes;
    for (auto* k : kids) {
        Vec2 pref = LayoutRebuilder::PreferredSize(k);
        Vec2 cur = k->Size();
        sizes.push_back({controlWidth_ ? pref.x : cur.x, controlHeight_ ? pref.y : cur.y});
    }
    float n = static_cast<float>(kids.size());
    float gaps = kids.empty() ? 0 : spacing_ * (n - 1);
    // Children that the group sizes share out the room left along the main axis.
    bool expandMain = vertical_ ? (expandHeight_ && controlHeight_) : (expandWidth_ && controlWidth_);
    float mainSpace = vertical_ ? innerH : innerW;
    // The room left is divided equally, not in proportion to size. With 300 inside, spacing 20 and
    // children of 100 and 60, 180 is used, so each gains 60 and they become 160 and 120. When the
    // content is already too long, the extra is 0 and nothing shrinks.
    if (expandMain && !kids.empty()) {
        float used = gaps;
        for (auto& s : sizes) used += vertical_ ? s.y : s.x;
        float extra = std::max(0.0f, mainSpace - used) / n;
        for (auto& s : sizes) (vertical_ ? s.y : s.x) += extra;
    }
    bool expandCross = vertical_ ? (expandWidth_ && controlWidth_) : (expandHeight_ && controlHeight_);
    // Each child then fills the inner size across the axis, which makes the cross alignment offset
    // 0.
    if (expandCross)
        for (auto& s : sizes) (vertical_ ? s.x : s.y) = vertical_ ? innerW : innerH;
    float total = gaps;
    for (auto& s : sizes) total += vertical_ ? s.y : s.x;
    // Alignment values run row by row through a 3x3 table: 5 gives row 1 and column 2, the middle
    // right.
    int row = static_cast<int>(alignment_) / 3, col = static_cast<int>(alignment_) % 3;
    float pos = vertical_ ? padding_.top + Align(row, innerH, total) : padding_.left + Align(col, innerW, total);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        Vec2 s = sizes[i];
        float x, y;
        if (vertical_) {
            x = padding_.left + Align(col, innerW, s.x);
            y = pos;
            pos += s.y + spacing_;
        } else {
            x = pos;
            y = padding_.top + Align(row, innerH, s.y);
            pos += s.x + spacing_;
        }
        // Must come before the nested Arrange below, which reads the size set here.
        Place(*kids[i], x, y, s);
        // A child whose size the group set lays its own children out again.
        if (auto* g = kids[i]->Owner().GetComponent<LayoutGroup>(); g && g->Enabled() && (controlWidth_ || controlHeight_))
            g->Arrange();
    }
}

// ---------------------------------------------------------------------------------------------- grid

int GridLayoutGroup::Columns() const {
    auto kids = LayoutChildren();
    // At least 1 even without children, because std::clamp below needs its upper bound to be no
    // less than its lower one.
    int n = std::max<int>(1, static_cast<int>(kids.size()));
    if (constraint_ == Constraint::FixedColumnCount) return count_;
    // Rounds up so that the children fit in the given rows: 7 children in 3 rows need (7 + 2) / 3
    // = 3 columns.
    if (constraint_ == Constraint::FixedRowCount) return std::max(1, (n + count_ - 1) / count_);
    RectTransform* rt = Rect();
    float inner = rt ? rt->Size().x - padding_.left - padding_.right : cell_.x;
    // One spacing is added to the width because n cells have only n - 1 gaps. For an inner width
    // of 320, cells of 100 and spacing 10, 330 / 110 gives 3 columns. The small constant keeps an
    // exact fit from losing a column to rounding.
    int cols = static_cast<int>(std::floor((inner + spacing_.x + 0.001f) / (cell_.x + spacing_.x)));
    return std::clamp(cols, 1, n);
}

Vec2 GridLayoutGroup::PreferredSize() const {
    int n = static_cast<int>(LayoutChildren().size());
    int cols = Columns();
    int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    float w = cols * cell_.x + std::max(0, cols - 1) * spacing_.x;
    float h = rows * cell_.y + std::max(0, rows - 1) * spacing_.y;
    return {w + padding_.left + padding_.right, h + padding_.top + padding_.bottom};
}

void GridLayoutGroup::Arrange() {
    RectTransform* rt = Rect();
    if (!rt) return;
    auto kids = LayoutChildren();
    int n = static_cast<int>(kids.size());
    int cols = Columns();
    int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    // Aligns by the columns really occupied: 2 children in a grid of 4 fixed columns are centred
    // as a block of 2, whereas PreferredSize reserves all 4.
    int usedCols = std::min(cols, std::max(1, n));
    Vec2 box = rt->Size();
    float innerW = box.x - padding_.left - padding_.right, innerH = box.y - padding_.top - padding_.bottom;
    float blockW = usedCols * cell_.x + std::max(0, usedCols - 1) * spacing_.x;
    float blockH = rows * cell_.y + std::max(0, rows - 1) * spacing_.y;
    int row = static_cast<int>(alignment_) / 3, col = static_cast<int>(alignment_) % 3;
    float x0 = padding_.left + Align(col, innerW, blockW), y0 = padding_.top + Align(row, innerH, blockH);
    for (int i = 0; i < n; ++i) {
        // Fills row by row from the top left; with 3 columns, child 4 lands in row 1, column 1.
        // Each child gets the cell size, whatever size it prefers.
        int r = i / cols, c = i % cols;
        Place(*kids[i], x0 + c * (cell_.x + spacing_.x), y0 + r * (cell_.y + spacing_.y), cell_);
    }
}

// -------------------------------------------------------------------------------------------- fitter

void ContentSizeFitter::Apply() {
    auto* rt = Owner().TransformAs<RectTransform>();
    if (!rt) return;
    // A negative value means no preference. Unlike LayoutRebuilder::PreferredSize, there is no
    // fallback to the current size, so such an axis is left untouched.
    Vec2 pref{-1, -1};
    if (auto* g = Owner().GetComponent<LayoutGroup>(); g && g->Enabled()) pref = g->PreferredSize();
    else if (auto* gr = Owner().GetComponent<Graphic>(); gr && gr->Enabled()) pref = gr->PreferredSize();
    // The layout element has the last word, but only on axes where it gives a size of 0 or more.
    if (auto* le = Owner().GetComponent<LayoutElement>(); le && le->Enabled()) {
        if (le->PreferredSize().x >= 0) pref.x = le->PreferredSize().x;
        if (le->PreferredSize().y >= 0) pref.y = le->PreferredSize().y;
    }
    if (horizontal_ != Fit::Unconstrained && pref.x >= 0) rt->SetSizeWithCurrentAnchors(Axis::Horizontal, pref.x);
    if (vertical_ != Fit::Unconstrained && pref.y >= 0) rt->SetSizeWithCurrentAnchors(Axis::Vertical, pref.y);
}

// ------------------------------------------------------------------------------------------- rebuild

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    // Covers this object and its descendants, not its ancestors, so a parent group does not react
    // to a size changed here. A null or inactive target does nothing.
    if (rect) Rebuild(rect->Owner());
}

void LayoutRebuilder::RebuildAll() {
    // Starting only at root canvases avoids laying out nested ones twice, since the recursion
    // reaches them through their parents.
    for (Canvas* c : SceneObject::FindComponents<Canvas>())
        if (c->Enabled() && c->IsRootCanvas()) Rebuild(c->Owner());
}

}  // namespace loom
