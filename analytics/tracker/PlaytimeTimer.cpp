/*
 * Adds up frame times and, whenever they reach a step, moves the stored playtime total on and
 * tells the subscribers at every full report interval.
 */
#include "analytics/tracker/PlaytimeTimer.h"

#include <cmath>

#include "core/state/CustomPlayerPrefs.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/Time.h"

namespace Modules::Analytics {

PlaytimeTimer::PlaytimeEvent& PlaytimeTimer::OnPlaytimeShouldBeSent() {
    static PlaytimeEvent event;
    return event;
}

void PlaytimeTimer::Awake() { loom::DontDestroyOnLoad(this); }

void PlaytimeTimer::Update() { Tick(loom::Time::UnscaledDeltaTime()); }

void PlaytimeTimer::Tick(float unscaledDeltaTime) {
    // A NaN added to the timer would stay there and make each later comparison false, which would
    // stop the count for good.
    if (!std::isfinite(unscaledDeltaTime) || unscaledDeltaTime < 0.0f) return;
    timer_ += unscaledDeltaTime;
    if (!(timer_ >= StepSeconds)) return;
    // One step a frame: a long stall counts 30 s, the rest is dropped.
    timer_ = 0.0f;
    const int total = General::CustomPlayerPrefs::GetInt(PlaytimeSecondsKey, 0) + static_cast<int>(StepSeconds);
    General::CustomPlayerPrefs::SetInt(PlaytimeSecondsKey, total);
    // A stored 270 becomes 300 and the handlers get 5; at 330 nothing is raised.
    if (total % ReportEverySeconds == 0) OnPlaytimeShouldBeSent()(total / 60);
}

}  // namespace Modules::Analytics
