#pragma once

#include "engine/runtime/Event.h"

namespace loom {

// Application state and events of the current engine (Engine::Current). Components also receive
// them as OnApplicationPause / OnApplicationFocus / OnApplicationQuit. The platform reports them
// (Engine::SendPause, SendFocus); tests fire them through TestDriver.
class Application {
public:
    // Ends the frame loop after the current frame.
    static void Quit();
    static bool IsPaused();
    static bool IsFocused();
    static bool IsHeadless();
    // Frames per second the loop aims at in a window; <= 0 (the default): as fast as it presents.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);

    static Event<bool>& PauseChanged();  // true: the application went to the background
    static Event<bool>& FocusChanged();
    static Event<>& Quitting();
};

}  // namespace loom
