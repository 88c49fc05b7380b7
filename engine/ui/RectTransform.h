#pragma once

// The transform of interface elements: a rectangle placed in its parent's rectangle by anchors (fractions
// of the parent's size), a pivot (fraction of its own size), an anchored position (pivot offset from the
// anchor point) and a size delta (size beyond the anchors' span). Local position is kept in step both
// ways: setting the anchored position moves the element, moving the element (a tween, a re-parent that
// keeps the world position) updates the anchored position.

#include "engine/math/Math.h"
#include "engine/runtime/Transform.h"

#include <array>

namespace loom {

enum class Axis { Horizontal = 0, Vertical = 1 };

class RectTransform : public Transform {
public:
    RectTransform();

    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);  // keeps the anchored position (the rectangle moves around the pivot)
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    // Edge offsets from the anchors (lower left and upper right corners).
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Fills the parent with the given margins.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in local units, relative to the pivot.
    Rect GetRect() const;
    Vec2 Size() const { return GetRect().Size(); }
    float Width() const { return GetRect().width; }
    float Height() const { return GetRect().height; }
    // Corners in world space: bottom left, top left, top right, bottom right.
    std::array<Vec3, 4> WorldCorners() const;
    Rect WorldBounds() const;
    bool ContainsWorldPoint(Vec2 world) const;

    // Recomputes the local position from the anchored position (after the parent's rectangle changed).
    void Refresh();

protected:
    void OnLocalChanged() override;
    void OnParentChanged() override;

private:
    Rect ParentRect() const;
    Vec2 AnchorReference() const;  // the anchored position's origin in the parent's space
    void Apply();
    void RefreshChildren();

    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{}, sizeDelta_{100, 100};
    bool applying_ = false;
};

}  // namespace loom
