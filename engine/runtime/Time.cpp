/*
 * Serves time values from the record of the current engine, looked up anew on each call, so
 * results change when another engine becomes current. RealtimeSinceStartup also reads that
 * engine's clock.
 */
#include "engine/runtime/Time.h"

#include "engine/runtime/Engine.h"

namespace loom {

float Time::DeltaTime() {
    const auto& t = Engine::Current().time_;
    return t.inFixed ? t.fixedDelta : t.delta;
}
float Time::UnscaledDeltaTime() { return Engine::Current().time_.unscaledDelta; }
float Time::TimeScale() { return Engine::Current().time_.timeScale; }
// NaN fails the comparison as well and is stored as 0.
void Time::SetTimeScale(float scale) { Engine::Current().time_.timeScale = scale > 0 ? scale : 0; }
std::int64_t Time::FrameCount() { return Engine::Current().time_.frameCount; }
double Time::ScaledTime() { return Engine::Current().time_.scaledTime; }
double Time::UnscaledTime() { return Engine::Current().time_.unscaledTime; }
double Time::RealtimeSinceStartup() {
    const Engine& e = Engine::Current();
    return e.clock_->Now() - e.time_.start;
}
float Time::FixedDeltaTime() { return Engine::Current().time_.fixedDelta; }
void Time::SetFixedDeltaTime(float seconds) {
    // A step of zero or less, or NaN, leaves the previous one in place.
    if (seconds > 0) Engine::Current().time_.fixedDelta = seconds;
}
bool Time::InFixedUpdate() { return Engine::Current().time_.inFixed; }

}  // namespace loom
