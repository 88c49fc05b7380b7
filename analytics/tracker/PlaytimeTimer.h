#pragma once

#include "core/system/Event.h"
#include "engine/runtime/Component.h"

namespace Modules::Analytics {

// Counts the time the application spends in the foreground, in steps of 30 s at most one per frame, into
// the stored total "analytics.playtime_seconds", and raises OnPlaytimeShouldBeSent with the total in whole
// minutes every 5 minutes. Lives on its own persistent object "PlaytimeTimer"; main thread.
class PlaytimeTimer : public loom::Component {
public:
    static constexpr const char* PlaytimeSecondsKey = "analytics.playtime_seconds";
    static constexpr float StepSeconds = 30.0f;
    static constexpr int ReportEverySeconds = 300;

    using PlaytimeEvent = General::Event<void(int minutes)>;

    // Handlers may be added and removed from any thread.
    static PlaytimeEvent& OnPlaytimeShouldBeSent();

    void Awake() override;
    void Update() override;
    // One frame of `unscaledDeltaTime` seconds.
    void Tick(float unscaledDeltaTime);

    float Timer() const { return timer_; }

private:
    float timer_ = 0.0f;
};

}  // namespace Modules::Analytics
