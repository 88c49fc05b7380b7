#pragma once

#include "engine/math/Math.h"
#include "engine/runtime/Engine.h"

#include <cstdint>

namespace loom {

// Drives a headless engine from a test: owns a fresh engine (current while the driver lives), runs
// frames on a fixed step, injects pointer input and application events, moves the clock.
//
//   loom::TestDriver driver;            // 60 frames per second
//   auto* obj = loom::SceneObject::Create("Thing");
//   driver.RunFrames(3);
//   driver.Tap({10, 20});
class TestDriver {
public:
    explicit TestDriver(double step = 1.0 / 60.0, EngineConfig config = {});

    Engine& GetEngine() { return engine_; }
    void SetStep(double seconds) { engine_.SetStep(seconds); }
    double Step() const { return engine_.Config().step; }

    void RunFrames(std::int64_t frames);
    // Frames of the step until `seconds` of unscaled time have passed (at least one frame).
    void RunSeconds(double seconds);
    // Runs frames until pred() holds (checked before each frame) or `maxFrames` ran; returns pred().
    template <class Pred>
    bool RunUntil(Pred&& pred, std::int64_t maxFrames = 10000) {
        for (std::int64_t i = 0; i < maxFrames && !pred(); ++i) engine_.RunFrame();
        return pred();
    }

    // Pointer events take effect in the next frame.
    void PointerDown(Vec2 position, int id = 0) { engine_.GetInput().QueueDown(position, id); }
    void PointerMove(Vec2 position, int id = 0) { engine_.GetInput().QueueMove(position, id); }
    void PointerUp(Vec2 position, int id = 0) { engine_.GetInput().QueueUp(position, id); }
    void KeyDown(int key) { engine_.GetInput().QueueKeyDown(key); }
    // The back key, in the next frame.
    void Back() { engine_.GetInput().QueueBack(); }
    // Down, one frame, up, one frame.
    void Tap(Vec2 position);
    // Down at `from`, `steps` moves over as many frames towards `to`, up at `to`, one frame each.
    void Drag(Vec2 from, Vec2 to, int steps = 5);

    void Pause(bool paused) { engine_.SendPause(paused); }
    void Focus(bool focused) { engine_.SendFocus(focused); }
    void Quit() { engine_.SendQuit(); }
    // The clock moves on without a frame (the next frame's delta is clamped to the maximum delta).
    void AdvanceTime(double seconds) { engine_.AdvanceClock(seconds); }
    // The wall clock the game reads while this driver lives (WallClock::Now).
    void SetWallClock(WallClock::Source source) { engine_.SetWallClock(std::move(source)); }

private:
    Engine engine_;
};

}  // namespace loom
