#pragma once

// Automatic layout: horizontal, vertical and grid groups place their active children; a content size
// fitter sizes its element to its preferred size; a layout element states an element's own sizes.
// Layouts rebuild before every drawn frame (children first, so fitted sizes are known to their parents),
// or at once with LayoutRebuilder::ForceRebuildLayoutImmediate. A disabled group leaves its children
// where they are.

#include "engine/math/Math.h"
#include "engine/render/TextBlock.h"
#include "engine/runtime/Component.h"

namespace loom {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutElement : public Component {
public:
    // Negative: no preference.
    Vec2 PreferredSize() const { return preferred_; }
    void SetPreferredSize(Vec2 s) { preferred_ = s; }
    Vec2 MinSize() const { return min_; }
    void SetMinSize(Vec2 s) { min_ = s; }
    bool IgnoreLayout() const { return ignore_; }
    void SetIgnoreLayout(bool v) { ignore_ = v; }

private:
    Vec2 preferred_{-1, -1}, min_{-1, -1};
    bool ignore_ = false;
};

class LayoutGroup : public Component {
public:
    Padding GetPadding() const { return padding_; }
    void SetPadding(Padding p) { padding_ = p; }
    TextAnchor ChildAlignment() const { return alignment_; }
    void SetChildAlignment(TextAnchor a) { alignment_ = a; }

    // Preferred size from the children's sizes.
    virtual Vec2 PreferredSize() const = 0;
    // Places (and, where the group controls them, sizes) the children.
    virtual void Arrange() = 0;

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    RectTransform* Rect() const;
    // Puts a child's rectangle with its top-left corner at (x, y) from the group's top-left corner.
    static void Place(RectTransform& child, float x, float y, Vec2 size);

    Padding padding_;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
};

// A row (horizontal) or a column (vertical).
class LinearLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; }
    bool ChildControlWidth() const { return controlWidth_; }
    bool ChildControlHeight() const { return controlHeight_; }
    void SetChildControl(bool width, bool height) { controlWidth_ = width; controlHeight_ = height; }
    void SetChildForceExpand(bool width, bool height) { expandWidth_ = width; expandHeight_ = height; }
    bool ReverseArrangement() const { return reverse_; }
    void SetReverseArrangement(bool v) { reverse_ = v; }

    Vec2 PreferredSize() const override;
    void Arrange() override;

protected:
    explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
    float spacing_ = 0;
    bool controlWidth_ = false, controlHeight_ = false, expandWidth_ = false, expandHeight_ = false, reverse_ = false;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vec2 CellSize() const { return cell_; }
    void SetCellSize(Vec2 s) { cell_ = s; }
    Vec2 Spacing() const { return spacing_; }
    void SetSpacing(Vec2 s) { spacing_ = s; }
    void SetConstraint(Constraint c, int count) { constraint_ = c; count_ = count < 1 ? 1 : count; }
    int Columns() const;

    Vec2 PreferredSize() const override;
    void Arrange() override;

private:
    Vec2 cell_{100, 100}, spacing_{};
    Constraint constraint_ = Constraint::Flexible;
    int count_ = 1;
};

class ContentSizeFitter : public Component {
public:
    enum class Fit { Unconstrained, MinSize, PreferredSize };
    Fit HorizontalFit() const { return horizontal_; }
    Fit VerticalFit() const { return vertical_; }
    void SetFit(Fit horizontal, Fit vertical) { horizontal_ = horizontal; vertical_ = vertical; }
    void Apply();

private:
    Fit horizontal_ = Fit::Unconstrained, vertical_ = Fit::Unconstrained;
};

class LayoutRebuilder {
public:
    // Rebuilds the layouts in this element's subtree now (children first).
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    static void RebuildAll();
    // An element's preferred size: its layout element, else its group, else its graphic, else its size.
    static Vec2 PreferredSize(RectTransform* rect);
};

}  // namespace loom
