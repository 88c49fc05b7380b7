/*
 * Works out how many screen pixels one canvas unit covers and lays the root canvas's rectangle
 * over the screen. Refresh does all of it and the setters call it again: a root takes its constant
 * scale or derives one from the reference resolution, then writes its rectangle. A nested canvas
 * copies the stored factor of its topmost ancestor and leaves its rectangle alone, so the root has
 * to be refreshed first for that value to be current.
 */
#include "engine/ui/Canvas.h"

#include "engine/runtime/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <cmath>

namespace loom {

Canvas::Canvas() = default;

void Canvas::Awake() { Refresh(); }

RectTransform* Canvas::Rect() const { return Owner().TransformAs<RectTransform>(); }

bool Canvas::IsRootCanvas() const {
    for (SceneObject* p = Owner().Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (SceneObject* p = Owner().Parent(); p; p = p->Parent())
        if (auto* c = p->GetComponent<Canvas>()) root = c;
    return root;
}

Vec2 Canvas::PixelSize() const { return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }

Vec2 Canvas::SizeInUnits() const { return PixelSize() / scaleFactor_; }

void Canvas::Refresh() {
    if (!IsRootCanvas()) {
        Canvas* root = RootCanvas();
        scaleFactor_ = root ? root->ScaleFactor() : 1;
        return;
    }
    Vec2 px = PixelSize();
    if (constantScale_ > 0) {
        scaleFactor_ = constantScale_;
    } else {
        // Blending logarithms treats doubling and halving evenly. With a 1080x1920 reference, a
        // 2160x1920 screen and a match of 0.5, lw is 1 and lh is 0, so the factor is 2^0.5, about
        // 1.41.
        float lw = std::log2(px.x / std::max(1.0f, referenceResolution_.x));
        float lh = std::log2(px.y / std::max(1.0f, referenceResolution_.y));
        scaleFactor_ = std::pow(2.0f, lw + (lh - lw) * match_);
    }
    RectTransform* rt = Rect();
    if (!rt) return;
    // The rectangle is compared as well as the cached values, so a change made to it elsewhere is
    // fitted over again.
    if (px == fittedPixels_ && scaleFactor_ == fittedScale_ && rt->LocalScale().x == scaleFactor_ &&
        rt->SizeDelta() == px / scaleFactor_ && rt->AnchoredPosition() == px / 2)
        return;
    fittedPixels_ = px;
    fittedScale_ = scaleFactor_;
    // The canvas lies over the screen: its world space is screen pixels, origin bottom left.
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetLocalScale({scaleFactor_, scaleFactor_, 1});
    rt->SetSizeDelta(px / scaleFactor_);
    rt->SetAnchoredPosition(px / 2);
    rt->SetLocalRotationZ(0);
}

}  // namespace loom
