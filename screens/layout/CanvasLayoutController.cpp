#include "screens/layout/CanvasLayoutController.h"

#include "engine/os/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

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
    const loom::Rect area = loom::Screen::SafeArea();
    if (area.x != _screenSafeArea.x || area.y != _screenSafeArea.y || area.width != _screenSafeArea.width ||
        area.height != _screenSafeArea.height)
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
    const float w = static_cast<float>(loom::Screen::Width());
    const float h = static_cast<float>(loom::Screen::Height());
    if (w <= 0 || h <= 0) return;
    const float fx = area.x / w, fy = area.y / h, fw = area.width / w, fh = area.height / h;
    const loom::Canvas* canvas = _canvasScaler.Get();
    const loom::Vec2 reference = canvas ? canvas->ReferenceResolution() : loom::Vec2{1080, 1920};
    const float banner = _ignoreBanner ? 0.0f : (isTablet ? 90.0f : 50.0f) * screenScaleFactor / h;
    _safeArea.left = reference.x * fx;
    _safeArea.right = reference.x * (1 - fx - fw);
    _safeArea.top = reference.y * (1 - fy - fh);
    _safeArea.bottom = reference.y * (banner + fy);
    content->SetOffsetMin({_safeArea.left, _safeArea.bottom});
    content->SetOffsetMax({-_safeArea.right, -_safeArea.top});
}
