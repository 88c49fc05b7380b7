#pragma once

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace loom {
class Canvas;
class RectTransform;
}  // namespace loom

// Fits a canvas's content rectangle to the screen's safe area (margins in reference units), again at
// the next physics step whenever the safe area changes. With the banner not ignored, the bottom
// margin also keeps the banner's place (50 points on a phone, 90 on a tablet, times the device's
// screen scale factor).
class CanvasLayoutController : public loom::Component {
public:
    struct SafeArea {
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    loom::Handle<loom::RectTransform> _contentTransform;
    // The device facts the banner's place is measured with.
    bool isTablet = false;
    float screenScaleFactor = 1.0f;

    bool IgnoreBanner() const { return _ignoreBanner; }
    void SetIgnoreBanner(bool value);
    const SafeArea& safeArea() const { return _safeArea; }

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    void Fit();

    bool _ignoreBanner = true;
    loom::Handle<loom::Canvas> _canvasScaler;
    loom::Rect _screenSafeArea;
    SafeArea _safeArea;
};
