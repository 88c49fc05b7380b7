/*
 * Sends the events that follow from the life of the application: retention, playtime, session
 * start and session finish. Initialize runs the retention check and starts the playtime timer,
 * then sends the first session start and subscribes to background changes, which from then on
 * drive the sessions. The started flag and the session start time are atomics in function-local
 * statics; the first launch date and the flags of sent retention events live in the player
 * preferences.
 */
#include "analytics/tracker/CommonGameAnalyticsTracker.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>

#include "analytics/AnalyticsClock.h"
#include "analytics/events/CommonEvents.h"
#include "analytics/hub/AnalyticsManager.h"
#include "analytics/tracker/PlaytimeTimer.h"
#include "core/state/CustomPlayerPrefs.h"
#include "engine/os/Log.h"
#include "engine/runtime/SceneObject.h"
#include "platform/qbkit/QbApplicationStateRegister.h"

namespace Modules::Analytics {

using General::CustomPlayerPrefs;
using General::DateTime;

namespace {

constexpr const char* kPrefix = "[CommonGameAnalyticsTracker] ";
constexpr std::int64_t kTicksPerHour = DateTime::TicksPerSecond * 3600;

std::atomic<bool>& Started() {
    static std::atomic<bool> started{false};
    return started;
}
std::atomic<double>& SessionStart() {
    static std::atomic<double> start{0.0};
    return start;
}

// A plain function with a fixed address, from which ResetForTesting can build the same handler
// again to remove it.
void SendPlaytime(int minutes) { CommonEvents::SendPlaytime(minutes); }

}  // namespace

void CommonGameAnalyticsTracker::Initialize() {
    // The exchange returns the old value, so of two calls at the same time only one goes on.
    if (Started().exchange(true)) return;
    TrySendRetentionEvent();
    StartPlaytimeAnalytics();
    CommonEvents::SendSessionStart();
    General::QbApplicationStateRegister::AddOnApplicationEnteredBackground(
        General::QbApplicationStateRegister::Handler(&CommonGameAnalyticsTracker::OnApplicationEnteredBackground));
}

DateTime CommonGameAnalyticsTracker::FirstLaunchDate() {
    try {
        return CustomPlayerPrefs::GetDateTime(FirstLaunchKey);
    } catch (const std::exception& error) {
        loom::Log::Error(std::string(kPrefix) + "stored first launch unreadable (" + error.what() +
                         "); taken as absent");
        return DateTime{};
    }
}

void CommonGameAnalyticsTracker::SetFirstLaunchDate(DateTime value) {
    CustomPlayerPrefs::SetDateTime(FirstLaunchKey, value, true);
}

// Needs 4 hours since the first launch and a calendar day that is in the list. After a first
// launch on Monday at 22:00, Tuesday 01:00 gives -1 (3 hours), Tuesday 03:00 gives 1 (5 hours, one
// midnight passed), and Friday gives -1, since day 4 is not listed.
std::int64_t CommonGameAnalyticsTracker::CurrentRetentionDay() {
    const DateTime first = FirstLaunchDate();
    if (first.ticks == 0) return -1;
    const DateTime now = AnalyticsClock::LocalNow();
    const double hours = static_cast<double>(now.ticks - first.ticks) / static_cast<double>(kTicksPerHour);
    // A clock set back before the first launch gives negative hours and ends here too.
    if (hours < MinHoursForRetention) return -1;
    // Taking off the remainder of a day leaves the midnight before the first launch, so days
    // change at midnight and not at the hour of that launch.
    const std::int64_t midnight = first.ticks - first.ticks % DateTime::TicksPerDay;
    const std::int64_t day = (now.ticks - midnight) / DateTime::TicksPerDay;
    return std::find(RetentionsDays.begin(), RetentionsDays.end(), day) != RetentionsDays.end() ? day : -1;
}

std::string CommonGameAnalyticsTracker::RetentionEventName(std::int64_t day) {
    return "retention_" + std::to_string(day);
}

bool CommonGameAnalyticsTracker::IsRetentionEventAvailable(const std::string& eventName) {
    return !CustomPlayerPrefs::GetBool(eventName);
}

void CommonGameAnalyticsTracker::SaveRetentionEvent(const std::string& eventName) {
    CustomPlayerPrefs::SetBool(eventName, true, true);
}

void CommonGameAnalyticsTracker::TrySendRetentionEvent() {
    const std::int64_t day = CurrentRetentionDay();
    const std::string name = RetentionEventName(day);
    if (day != -1 && IsRetentionEventAvailable(name)) {
        if (auto hub = AnalyticsManager::Instance()) hub->SendEvent(name, {});
        else loom::Log::Warning(std::string(kPrefix) + "no analytics hub; " + name + " not sent");
        // Set on both paths above, so each retention day gets one attempt and a later start on the
        // same day sends nothing.
        SaveRetentionEvent(name);
        return;
    }
    // Only an absent date is written; later starts keep the first one, from which all retention
    // days are counted.
    if (FirstLaunchDate().ticks == 0) SetFirstLaunchDate(AnalyticsClock::LocalNow());
}

void CommonGameAnalyticsTracker::StartPlaytimeAnalytics() {
    loom::SceneObject* object = loom::SceneObject::Create("PlaytimeTimer");
    object->AddComponent<PlaytimeTimer>();
    PlaytimeTimer::OnPlaytimeShouldBeSent().Add(PlaytimeTimer::PlaytimeEvent::Handler(&SendPlaytime));
}

void CommonGameAnalyticsTracker::OnApplicationEnteredBackground(bool enteredBackground) {
    const double now = AnalyticsClock::RealtimeSinceStartup();
    if (enteredBackground) {
        // The start time is 0 until the first return to the foreground, so the first session
        // counts from the start of the clock. With a start of 120.0 and now at 185.9, the event
        // carries 65.
        const double length = now - SessionStart().load();
        CommonEvents::SendSessionFinish(static_cast<std::int64_t>(std::trunc(std::max(0.0, length))));
        return;
    }
    SessionStart().store(now);
    CommonEvents::SendSessionStart();
}

double CommonGameAnalyticsTracker::SessionStartTimeInSeconds() { return SessionStart().load(); }

void CommonGameAnalyticsTracker::ResetForTesting() {
    if (Started().exchange(false)) {
        General::QbApplicationStateRegister::RemoveOnApplicationEnteredBackground(
            General::QbApplicationStateRegister::Handler(&CommonGameAnalyticsTracker::OnApplicationEnteredBackground));
        PlaytimeTimer::OnPlaytimeShouldBeSent().Remove(PlaytimeTimer::PlaytimeEvent::Handler(&SendPlaytime));
    }
    SessionStart().store(0.0);
}

}  // namespace Modules::Analytics
