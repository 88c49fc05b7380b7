/*
 * Wraps the engine's notification calls behind one channel, whose id both registration and
 * scheduling use. A permission request stores its callback in a member and starts a routine, which
 * settles the answer over one or more frames and then takes the callback out and calls it. Both
 * ways of scheduling end in the one that takes an offset from now.
 */
#include "game/services/APLNotifications.h"

#include "engine/os/Log.h"
#include "engine/os/Os.h"
#include "engine/runtime/Clock.h"

void APLNotifications::Initialize() {
    // The flag is static, so a second instance does not register the channel again.
    if (!initialized_) {
        loom::NotificationChannel channel;
        channel.id = std::string(kAndroidChannelIDKey);
        channel.name = "Default Channel";
        channel.description = "Generic notifications";
        channel.importance = loom::NotificationImportance::Default;
        channel.visibility = loom::LockScreenVisibility::Public;
        channel.canBypassDnd = false;
        channel.canShowBadge = false;
        channel.enableLights = false;
        channel.enableVibration = false;
        loom::Notifications::RegisterChannel(channel);
    }
    initialized_ = true;
}

bool APLNotifications::NotificationsEnabled() const {
    return loom::Notifications::Permission() == loom::NotificationPermission::Allowed;
}

void APLNotifications::RequestAuthorization(Callback callback) {
    _authorizationCallback = std::move(callback);
    if (!StartRoutine(PermissionRoutine())) {
        loom::Log::Warning("APLNotifications: permission request refused while the component is inactive");
    }
}

loom::Routine APLNotifications::PermissionRoutine() {
    using loom::NotificationPermission;
    const NotificationPermission state = loom::Notifications::Permission();
    bool allowed = false;
    // Only these two states lead to a new request. Any other state is final here and counts as yes
    // only when it is Allowed, so DeniedDontAskAgain answers false without a dialog.
    if (state != NotificationPermission::NotRequested && state != NotificationPermission::Denied) {
        allowed = state == NotificationPermission::Allowed;
    } else {
        const auto request = loom::Notifications::RequestPermission();
        while (request->State() == NotificationPermission::RequestPending) co_await loom::NextFrame{};
        // Every outcome other than Allowed is passed on as false.
        allowed = request->State() == NotificationPermission::Allowed;
    }
    // The callback of the latest request: a second request replaces the first one's callback.
    if (Callback callback = std::move(_authorizationCallback)) callback(allowed);
}

std::chrono::system_clock::time_point APLNotifications::Now() const {
    return loom::WallClock::Now();
}

int APLNotifications::ScheduleNotification(std::string_view alertBody, std::chrono::system_clock::time_point fireDate) {
    // The cast drops fractions of a second: a date 90.7 seconds ahead becomes an offset of 90. A
    // date in the past gives a negative or zero offset, which is passed on unchanged.
    return ScheduleNotification(alertBody, std::chrono::duration_cast<std::chrono::seconds>(fireDate - Now()));
}

int APLNotifications::ScheduleNotification(std::string_view alertBody, std::chrono::seconds timeOffset) {
    return loom::Notifications::Schedule(std::string(kAndroidChannelIDKey), loom::Os::ProductName(),
                                         std::string(alertBody), Now() + timeOffset);
}

void APLNotifications::CancelAllNotifications() { loom::Notifications::CancelAll(); }
