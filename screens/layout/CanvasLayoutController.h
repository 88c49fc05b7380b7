#pragma once

#include <optional>

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Handle.h"

namespace loom {
class Canvas;
class RectTransform;
}  // namespace loom

// Fits a canvas's content rectangle to the screen's safe area (margins in canvas units), again at the
// next physics step whenever the safe area or the screen's size changes. With the banner not ignored,
// the bottom margin also keeps the banner's place (50 points on a phone, 90 on a tablet, times the
// device's screen scale factor). The canvas is kept scaling so that its whole reference box is in
// view, however the window is shaped (the width decides on screens narrower than the reference, the
// height on wider ones). Fitted is raised after every fit, for the scene to re-lay what depends on the
// canvas's width.
class CanvasLayoutController : public loom::Component {
public:
    struct SafeArea {
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    static constexpr float kPhoneBannerHeight = 50;
    static constexpr float kTabletBannerHeight = 90;

    loom::Handle<loom::RectTransform> _contentTransform;
    // The device facts the banner's place is measured with; read from the device when not set.
    std::optional<bool> isTablet;
    std::optional<float> screenScaleFactor;

    bool IgnoreBanner() const { return _ignoreBanner; }
    void SetIgnoreBanner(bool value);
    const SafeArea& safeArea() const { return _safeArea; }
    loom::Event<>& Fitted() { return fitted_; }

    // The margins of `safe` (pixels, origin bottom left) on a screen of `screen` pixels, in a canvas of
    // `units`, with `bannerPixels` kept free at the bottom. A safe area of no size, or one outside
    // the screen, counts as the whole screen.
    static SafeArea Margins(loom::Rect safe, loom::Vec2 screen, loom::Vec2 units, float bannerPixels);
    // How much a canvas of `reference` units matches the height (0 the width, 1 the height) so that the
    // whole reference box shows on a screen of `screen` pixels.
    static float MatchForWholeReference(loom::Vec2 screen, loom::Vec2 reference);
    // The banner's height in pixels on this device.
    float BannerPixels() const;

    void Fit();

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    bool _ignoreBanner = true;
    loom::Handle<loom::Canvas> _canvasScaler;
    loom::Rect _screenSafeArea;
    int screenWidth_ = -1, screenHeight_ = -1;
    loom::Rect loggedArea_{-1, -1, -1, -1};
    SafeArea _safeArea;
    loom::Event<> fitted_;
};
