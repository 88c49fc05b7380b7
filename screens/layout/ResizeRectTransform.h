#pragma once

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace loom {
class RectTransform;
}  // namespace loom

// A diagnostic of the safe area: at its first activation it logs, in debug builds only, the screen,
// the safe area (size, position, centre), the safe area as fractions of the screen and its own
// rectangle's size. It changes nothing.
class ResizeRectTransform : public loom::Component {
public:
    bool _addBannerPlace = false;  // kept for the scenes that set it; nothing reads it

    void PrintSizes();
    // The safe area's width and height as fractions of the screen's (0 for a screen of no size).
    static loom::Vec2 CalcSize();

protected:
    void Awake() override;
    void Start() override { PrintSizes(); }

private:
    loom::Handle<loom::RectTransform> _rectTransformToChange;
};
