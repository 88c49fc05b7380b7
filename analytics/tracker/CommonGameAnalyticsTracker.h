#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/state/DateTime.h"

namespace Modules::Analytics {

// The trackers the processor starts once its back-ends have reported: the retention day of this cold
// start, the playtime timer, the first session, and a session end and start at every move to the
// background and back.
class CommonGameAnalyticsTracker {
public:
    CommonGameAnalyticsTracker() = delete;

    static constexpr const char* FirstLaunchKey = "first_launch";
    static inline const std::vector<std::int64_t> RetentionsDays{1, 2, 3, 5, 7};
    static constexpr double MinHoursForRetention = 4.0;

    // Once per process (main thread): the retention check, the playtime timer, the session start, then
    // the subscription to background changes. Later calls do nothing.
    static void Initialize();

    // Sends "retention_{day}" once when this start falls on a retention day at least 4 h after the first
    // launch (the flag is saved with the store, so a kill does not repeat it); on the first launch stores
    // its date.
    static void TrySendRetentionEvent();
    // The retention day to report now (whole days since midnight of the first launch's day), or -1.
    static std::int64_t CurrentRetentionDay();
    static std::string RetentionEventName(std::int64_t day);
    static bool IsRetentionEventAvailable(const std::string& eventName);
    static void SaveRetentionEvent(const std::string& eventName);

    // The stored first launch (the minimum date when none); set with an immediate save.
    static General::DateTime FirstLaunchDate();
    static void SetFirstLaunchDate(General::DateTime value);

    // Makes the persistent "PlaytimeTimer" object and connects it to CommonEvents::SendPlaytime.
    static void StartPlaytimeAnalytics();

    // The background handler: true sends "session_finish" with the whole seconds since the last return to
    // the foreground (the start of the application for the first session); false starts a new session.
    // The first may come on the native callback's thread.
    static void OnApplicationEnteredBackground(bool enteredBackground);

    static double SessionStartTimeInSeconds();
    static void ResetForTesting();
};

}  // namespace Modules::Analytics
