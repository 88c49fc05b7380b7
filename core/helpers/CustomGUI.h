#pragma once

#include "core/helpers/BuildInfo.h"
#include "core/helpers/SingletonBehaviour.h"
#include "core/system/Event.h"
#include "engine/math/Math.h"
#include "engine/runtime/Engine.h"

#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

namespace Modules::General {

// What the debug toggle gesture sees of one frame. Positions in screen pixels with y up.
struct DebugGestureFrame {
    bool devicePlatform = false;
    std::size_t touchCount = 0;
    bool firstTouchBegan = false;
    loom::Vec2 firstTouchPosition;
    bool leftButtonDown = false;
    bool rightButtonDown = false;
    loom::Vec2 mousePosition;
    float screenWidth = 0;
    float screenHeight = 0;
    float realtimeSinceStartup = 0;
};

// The developer gesture that toggles the debug overlay: four touches on a device, the right mouse button
// elsewhere, or `clicksCount` taps inside a screen rectangle within `secondsForClicks` seconds. One
// toggle per continuous gesture; a toggle forgets the counted taps.
class DebugGuiGesture {
public:
    static constexpr float NoTap = -std::numeric_limits<float>::max();

    DebugGuiGesture(int clicksCount, float secondsForClicks, loom::Vec2 rectMin, loom::Vec2 rectMax);

    // Feeds one frame; true when this frame toggled the overlay.
    bool Step(const DebugGestureFrame& frame);

    bool IsMultipleClicksSwitchAvailable(float now) const;
    bool IsShown() const { return shown_; }
    void SetShown(bool shown) { shown_ = shown; }
    bool IsSwitchHeld() const { return switchHeld_; }

private:
    void ResetTaps();

    int clicksCount_;
    float secondsForClicks_;
    loom::Vec2 rectMin_, rectMax_;
    std::vector<float> clickTimes_;
    std::size_t clickTimesIndex_ = 0;
    bool shown_ = false;
    bool switchHeld_ = false;
};

// The debug overlay switch. In a debug build the toggle gesture shows and hides a debug GUI that
// OnDebugGUI's subscribers draw in the pre-render pass of each frame; in any other build the component
// disables and destroys itself as it awakes, and none of its frame work is compiled.
class CustomGUI final : public SingletonBehaviour<CustomGUI> {
public:
    using DebugGuiEvent = Event<void()>;

    // Joined and left lock-free, from any thread.
    static DebugGuiEvent& OnDebugGUI() { return onDebugGUI; }
    static bool IsDevicePlatform();
    static bool NeedShowDebugGui() { return needShowDebugGui; }

    // Editor settings.
    bool shouldStopTouches = false;
    int clicksCount = 5;
    float secondsForClicks = 2;
    loom::Vec2 clicksRectMinRelativePosition{0.8f, 0.8f};
    loom::Vec2 clicksRectMaxRelativePosition{1.0f, 1.0f};

    bool IsSimultaneousTouchesSwitchAvailable() const;
    bool IsRightMouseButtonSwitchAvailable() const;
    bool IsMultipleClicksSwitchAvailable() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    DebugGestureFrame ReadFrame() const;

    static inline DebugGuiEvent onDebugGUI;
    static inline bool needShowDebugGui = false;
    static inline bool needShowDebugSwitch = false;
    static inline std::optional<bool> isDevicePlatform;

    std::optional<DebugGuiGesture> gesture_;
    loom::Engine::HookId drawHook_ = 0;
};

}  // namespace Modules::General
