#pragma once

// A canvas: the root of an interface. It covers the screen, measures its children in canvas units of a
// reference resolution and scales them to the screen by its scale factor (matching width, height or a
// blend of both in log space). Nested canvases with their own sorting draw above or below the others.
// The canvas's object needs a RectTransform.

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"

namespace loom {

class RectTransform;

class Canvas : public Component {
public:
    Canvas();

    Vec2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vec2 r) { referenceResolution_ = r; Refresh(); }
    // 0: match the width, 1: match the height.
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = Clamp01(m); Refresh(); }
    float ScaleFactor() const { return scaleFactor_; }
    // A fixed scale factor instead of the reference resolution (0: use the reference).
    void SetConstantScaleFactor(float s) { constantScale_ = s; Refresh(); }

    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // A nested canvas draws in its own sorting order only when it overrides sorting.
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }
    bool IsRootCanvas() const;
    Canvas* RootCanvas();

    // The canvas size in pixels and in canvas units.
    Vec2 PixelSize() const;
    Vec2 SizeInUnits() const;
    RectTransform* Rect() const;

    // Fits the canvas to the screen (done every frame before drawing).
    void Refresh();

protected:
    void Awake() override;

private:
    Vec2 referenceResolution_{1080, 1920};
    float match_ = 0.5f;
    float constantScale_ = 0;
    float scaleFactor_ = 1;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    Vec2 fittedPixels_{-1, -1};
    float fittedScale_ = -1;
};

}  // namespace loom
