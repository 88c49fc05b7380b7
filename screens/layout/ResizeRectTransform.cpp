/*
 * Logs safe area measurements through MyDebug. Awake finds the rectangle that PrintSizes, called
 * from Start, reports last; the screen figures are read fresh at each call.
 */
#include "screens/layout/ResizeRectTransform.h"

#include <fmt/format.h>

#include "engine/runtime/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/state/MyDebug.h"

void ResizeRectTransform::Awake() { _rectTransformToChange = Owner().TransformAs<loom::RectTransform>(); }

loom::Vec2 ResizeRectTransform::CalcSize() {
    const loom::Rect area = loom::Screen::SafeArea();
    const float w = static_cast<float>(loom::Screen::Width());
    const float h = static_cast<float>(loom::Screen::Height());
    // A safe area of 1080 x 2220 on a 1080 x 2400 screen gives (1, 0.925). Each axis is guarded
    // separately, so a zero width does not spoil the height's fraction.
    return {w > 0 ? area.width / w : 0, h > 0 ? area.height / h : 0};
}

void ResizeRectTransform::PrintSizes() {
    const loom::Rect area = loom::Screen::SafeArea();
    const loom::Vec2 size = CalcSize();
    MyDebug::Log(fmt::format("[SafeArea] screen = {} {}", loom::Screen::Width(), loom::Screen::Height()));
    MyDebug::Log(fmt::format("[SafeArea] safearea = {} {}", area.width, area.height));
    MyDebug::Log(fmt::format("[SafeArea] safearea pos = ({}, {})", area.x, area.y));
    MyDebug::Log(fmt::format("[SafeArea] safearea center = ({}, {})", area.Center().x, area.Center().y));
    MyDebug::Log(fmt::format("[SafeArea] new size = ({}, {})", size.x, size.y));
    // On an object whose transform is not a RectTransform the handle is empty, and this last entry
    // is left out.
    if (const loom::RectTransform* rect = _rectTransformToChange.Get()) {
        const loom::Vec2 own = rect->Size();
        MyDebug::Log(fmt::format("[SafeArea] rect transform size = ({}, {})", own.x, own.y));
    }
}
