/*
 * Polls input once per Update and turns it into a toggle of the debug overlay. CustomGUI samples
 * the engine into a DebugGestureFrame, passes it to DebugGuiGesture::Step and copies the outcome
 * into static flags. The pre-render hook installed by Awake reads those flags before it invokes
 * the subscribers. DebugGuiGesture works from the frame and its own state alone and makes no
 * engine calls.
 */
#include "core/helpers/CustomGUI.h"

#include "engine/runtime/Input.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Screen.h"

#include <algorithm>

namespace Modules::General {

// ---- DebugGuiGesture ----

DebugGuiGesture::DebugGuiGesture(int clicksCount, float secondsForClicks, loom::Vec2 rectMin, loom::Vec2 rectMax)
    : clicksCount_(std::max(clicksCount, 1)), secondsForClicks_(secondsForClicks), rectMin_(rectMin), rectMax_(rectMax) {
    // The clamp to at least 1 has to come first: with no slots the modulo in Step would divide by
    // zero and the all_of test would hold for no taps.
    ResetTaps();
}

void DebugGuiGesture::ResetTaps() {
    clickTimes_.assign(static_cast<std::size_t>(clicksCount_), NoTap);
    clickTimesIndex_ = 0;
}

// The ring holds the latest clicksCount_ taps, so they fit the window when even the oldest slot is
// recent. With 5 taps, 2 seconds and now = 10, each slot must be 8 or later; a slot still at NoTap
// fails the test.
bool DebugGuiGesture::IsMultipleClicksSwitchAvailable(float now) const {
    const float oldest = now - secondsForClicks_;
    return std::all_of(clickTimes_.begin(), clickTimes_.end(), [oldest](float t) { return t >= oldest; });
}

bool DebugGuiGesture::Step(const DebugGestureFrame& frame) {
    std::optional<loom::Vec2> tap;
    if (frame.devicePlatform) {
        // Only the frame in which the first touch begins counts, so a resting finger gives one tap
        // rather than one per frame.
        if (frame.touchCount > 0 && frame.firstTouchBegan) tap = frame.firstTouchPosition;
    } else if (frame.leftButtonDown) {
        tap = frame.mousePosition;
    }
    if (tap) {
        // The rectangle is given in fractions of the screen, edges included: 0.8 to 1.0 on a 1000
        // pixel width accepts x from 800 to 1000. A tap outside is ignored and does not clear the
        // taps already counted.
        const bool inside = tap->x >= rectMin_.x * frame.screenWidth && tap->x <= rectMax_.x * frame.screenWidth &&
                            tap->y >= rectMin_.y * frame.screenHeight && tap->y <= rectMax_.y * frame.screenHeight;
        if (inside) {
            clickTimes_[clickTimesIndex_] = frame.realtimeSinceStartup;
            clickTimesIndex_ = (clickTimesIndex_ + 1) % clickTimes_.size();
        }
    }

    // The tap test runs after this frame's tap is stored, so the last tap of a series toggles at
    // once.
    const bool gesture = (frame.devicePlatform && frame.touchCount == 4) ||
                         (!frame.devicePlatform && frame.rightButtonDown) ||
                         IsMultipleClicksSwitchAvailable(frame.realtimeSinceStartup);
    if (!gesture) {
        switchHeld_ = false;
        return false;
    }
    // Four fingers resting for many frames toggle once; a frame without the gesture must clear
    // switchHeld_ before the next toggle.
    if (switchHeld_) return false;
    switchHeld_ = true;
    shown_ = !shown_;
    // Otherwise the same taps would keep the gesture true until they aged out of the window, and
    // switchHeld_ would block a new toggle meanwhile.
    ResetTaps();
    return true;
}

// ---- CustomGUI ----

bool CustomGUI::IsDevicePlatform() {
    if (!isDevicePlatform) {
#if defined(__ANDROID__) || (defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
        isDevicePlatform = true;
#else
        isDevicePlatform = false;
#endif
    }
    return *isDevicePlatform;
}

bool CustomGUI::IsSimultaneousTouchesSwitchAvailable() const {
    return IsDevicePlatform() && loom::Input::TouchCount() == 4;
}

bool CustomGUI::IsRightMouseButtonSwitchAvailable() const { return !IsDevicePlatform() && loom::Input::SecondaryDown(); }

bool CustomGUI::IsMultipleClicksSwitchAvailable() const {
    return gesture_ && gesture_->IsMultipleClicksSwitchAvailable(static_cast<float>(loom::Time::RealtimeSinceStartup()));
}

DebugGestureFrame CustomGUI::ReadFrame() const {
    DebugGestureFrame frame;
    frame.devicePlatform = IsDevicePlatform();
    frame.screenWidth = static_cast<float>(loom::Screen::Width());
    frame.screenHeight = static_cast<float>(loom::Screen::Height());
    frame.touchCount = loom::Input::TouchCount();
    // Touch 0 is read only when a touch exists; otherwise the touch fields keep their defaults.
    if (frame.touchCount > 0) {
        const loom::Touch first = loom::Input::GetTouch(0);
        frame.firstTouchBegan = first.phase == loom::TouchPhase::Began;
        frame.firstTouchPosition = loom::Screen::FromTopLeft(first.position);
    }
    frame.leftButtonDown = loom::Input::PointerDown();
    frame.rightButtonDown = loom::Input::SecondaryDown();
    frame.mousePosition = loom::Screen::FromTopLeft(loom::Input::PointerPosition());
    frame.realtimeSinceStartup = static_cast<float>(loom::Time::RealtimeSinceStartup());
    return frame;
}

void CustomGUI::Awake() {
    SingletonBehaviour<CustomGUI>::Awake();
    if constexpr (BuildInfo::IsDebugBuild()) {
        gesture_.emplace(clicksCount, secondsForClicks, clicksRectMinRelativePosition, clicksRectMaxRelativePosition);
        // The lambda captures nothing and reads only static members, so it holds no pointer to
        // this component. The id is kept for OnDestroy.
        drawHook_ = Owner().GetEngine().AddFrameHook(loom::FramePhase::PreRender, [] {
            if (needShowDebugGui && onDebugGUI.HasHandlers()) onDebugGUI.Invoke();
        });
    } else {
        SetEnabled(false);
        loom::Destroy(this);
    }
}

void CustomGUI::Update() {
    if constexpr (BuildInfo::IsDebugBuild()) {
        if (!gesture_) return;
        // The static flag outlives the component, so a new instance continues from the current
        // overlay state instead of from hidden.
        gesture_->SetShown(needShowDebugGui);
        gesture_->Step(ReadFrame());
        needShowDebugGui = gesture_->IsShown();
        needShowDebugSwitch = gesture_->IsSwitchHeld();
        // Comes after ReadFrame, so the gesture has already seen the input that is suppressed here
        // for the rest of the frame.
        if (needShowDebugGui && shouldStopTouches) loom::Input::SuppressThisFrame();
    } else {
        SetEnabled(false);
    }
}

void CustomGUI::OnDestroy() {
    // Zero means that Awake installed no hook, as in builds other than debug.
    if (drawHook_ != 0) Owner().GetEngine().RemoveFrameHook(drawHook_);
    drawHook_ = 0;
    SingletonBehaviour<CustomGUI>::OnDestroy();
}

}  // namespace Modules::General
