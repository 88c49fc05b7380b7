/*
 * Turns test steps into engine frames: time spans become repeated RunFrame calls, and gestures
 * queue one pointer event before each frame.
 */
#include "engine/runtime/TestDriver.h"

namespace loom {

namespace {
// Overrides headless and step even if the caller's config sets them.
EngineConfig Headless(double step, EngineConfig config) {
    config.headless = true;
    config.step = step;
    return config;
}
}  // namespace

TestDriver::TestDriver(double step, EngineConfig config) : engine_(Headless(step, std::move(config))) {}

void TestDriver::RunFrames(std::int64_t frames) {
    for (std::int64_t i = 0; i < frames; ++i) engine_.RunFrame();
}

void TestDriver::RunSeconds(double seconds) {
    // The small slack absorbs rounding in the summed steps, which could otherwise cost an extra
    // frame.
    double end = engine_.UnscaledTime() + seconds - 1e-6;
    do {
        engine_.RunFrame();
    } while (engine_.UnscaledTime() < end);
}

void TestDriver::Tap(Vec2 position) {
    PointerDown(position);
    engine_.RunFrame();
    PointerUp(position);
    engine_.RunFrame();
}

void TestDriver::Drag(Vec2 from, Vec2 to, int steps) {
    PointerDown(from);
    engine_.RunFrame();
    for (int i = 1; i <= steps; ++i) {
        // With 5 steps the fractions run 0.2, 0.4 up to 1.0, so the last move lands on the target.
        PointerMove(Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
        engine_.RunFrame();
    }
    PointerUp(to);
    engine_.RunFrame();
}

}  // namespace loom
