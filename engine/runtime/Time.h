#pragma once

#include <cstdint>

namespace loom {

// Frame time of the current engine (Engine::Current). Seconds throughout.
class Time {
public:
    // Scaled time of this frame (fixed step inside FixedUpdate).
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);  // negative values are taken as 0
    // Frames begun so far; 1 during the first frame.
    static std::int64_t FrameCount();
    // Scaled and unscaled time since the engine started, as of the start of this frame.
    static double ScaledTime();
    static double UnscaledTime();
    // Time since start on the engine's clock, read now (in headless runs the clock moves by the step
    // each frame, so this is the unscaled time plus any time the test driver advanced).
    static double RealtimeSinceStartup();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);  // values <= 0 are ignored
    static bool InFixedUpdate();
};

}  // namespace loom
