/*
 * Turns the safe area in pixels into margins in canvas units and writes them to the content
 * rectangle's offsets. Fit does the whole job and remembers the screen it measured; FixedUpdate
 * compares against that memory and fits again on a difference. The banner switch is not part of
 * that comparison, so SetIgnoreBanner calls Fit itself.
 */
#include "screens/layout/CanvasLayoutController.h"

#include <algorithm>

#include <fmt/format.h>

#include "ads/max/QbMaxManager.h"
#include "engine/os/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/services/AnalyticsManager.h"

namespace {
bool Same(const loom::Rect& a, const loom::Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

CanvasLayoutController::SafeArea CanvasLayoutController::Margins(loom::Rect safe, loom::Vec2 screen, loom::Vec2 units,
                                                                 float bannerPixels) {
    SafeArea out;
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes,
    // before the divisions below.
    if (!(screen.x > 0) || !(screen.y > 0)) return out;
    // The part of the safe area on the screen; nothing left of it means the whole screen.
    const float x0 = std::clamp(safe.x, 0.0f, screen.x), y0 = std::clamp(safe.y, 0.0f, screen.y);
    // Both edges are clamped, not the width, so an area partly off the screen is cut to its
    // visible part and one wholly outside collapses to no size.
    const float x1 = std::clamp(safe.x + safe.width, 0.0f, screen.x), y1 = std::clamp(safe.y + safe.height, 0.0f, screen.y);
    loom::Rect area{x0, y0, x1 - x0, y1 - y0};
    if (!(area.width > 0) || !(area.height > 0)) area = {0, 0, screen.x, screen.y};
    const float fx = area.x / screen.x, fy = area.y / screen.y, fw = area.width / screen.x, fh = area.height / screen.y;
    const float banner = std::max(0.0f, bannerPixels) / screen.y;
    out.left = units.x * fx;
    out.right = units.x * (1 - fx - fw);
    out.top = units.y * (1 - fy - fh);
    // The banner sits on top of the bottom inset. With a screen and canvas of 1080 x 2400, a safe
    // area at y 60 and 2220 high, and a 150 pixel banner, the top margin is 120 and the bottom one
    // 60 + 150 = 210.
    out.bottom = units.y * (banner + fy);
    return out;
}

float CanvasLayoutController::MatchForWholeReference(loom::Vec2 screen, loom::Vec2 reference) {
    // Unusable sizes give an even blend. Otherwise 1080 x 2400 against a 1080 x 1920 reference
    // compares 0.45 with 0.5625 and matches the width.
    if (!(screen.x > 0) || !(screen.y > 0) || !(reference.x > 0) || !(reference.y > 0)) return 0.5f;
    // Narrower than the reference: the width decides; wider: the height.
    return screen.x / screen.y < reference.x / reference.y ? 0.0f : 1.0f;
}

float CanvasLayoutController::BannerPixels() const {
    bool tablet = false;
    if (isTablet) tablet = *isTablet;
    else if (auto sdk = Modules::Max::QbMaxManager::Sdk()) tablet = sdk->IsTablet();
    const float scale = screenScaleFactor ? *screenScaleFactor : ZvDeviceInfo::screenScaleFactor();
    // A phone at scale 3 reserves 150 pixels. A scale of zero or less counts as 1, and without an
    // SDK or a preset value the device counts as a phone.
    return (tablet ? kTabletBannerHeight : kPhoneBannerHeight) * (scale > 0 ? scale : 1.0f);
}

void CanvasLayoutController::Awake() {
    if (!_contentTransform) {
        loom::Log::Error("[CanvasLayoutController] Content not set");
        SetEnabled(false);
        return;
    }
    _canvasScaler = GetComponentInParent<loom::Canvas>();
    Fit();
}

void CanvasLayoutController::FixedUpdate() {
    if (!Same(loom::Screen::SafeArea(), _screenSafeArea) || loom::Screen::Width() != screenWidth_ ||
        loom::Screen::Height() != screenHeight_)
        Fit();
}

void CanvasLayoutController::SetIgnoreBanner(bool value) {
    _ignoreBanner = value;
    Fit();
}

void CanvasLayoutController::Fit() {
    loom::RectTransform* content = _contentTransform.Get();
    if (!content) return;
    const loom::Rect area = loom::Screen::SafeArea();
    _screenSafeArea = area;
    screenWidth_ = loom::Screen::Width();
    screenHeight_ = loom::Screen::Height();
    const loom::Vec2 screen{static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)};
    loom::Canvas* canvas = _canvasScaler.Get();
    loom::Vec2 units{1080, 1920};
    if (canvas) {
        // The match must be set and the canvas refreshed before its size is read, or the margins
        // would be computed in the units of the previous scaling.
        canvas->SetMatchWidthOrHeight(MatchForWholeReference(screen, canvas->ReferenceResolution()));
        canvas->Refresh();
        units = canvas->SizeInUnits();
    }
    if (!(area.width > 0) || !(area.height > 0)) {
        // Warns once for an unusable area: further fits with the same area stay silent until a
        // different unusable one appears.
        if (!Same(area, loggedArea_))
            loom::Log::Warning(fmt::format("[CanvasLayoutController] Safe area {} x {} has no size, the whole screen is used",
                                           area.width, area.height));
        loggedArea_ = area;
    }
    _safeArea = Margins(area, screen, units, _ignoreBanner ? 0.0f : BannerPixels());
    content->SetOffsetMin({_safeArea.left, _safeArea.bottom});
    content->SetOffsetMax({-_safeArea.right, -_safeArea.top});
    fitted_.Raise();
}
