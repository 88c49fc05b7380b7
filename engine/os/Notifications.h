#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace loom {

// Permission to post notifications, numbered as the platform numbers them.
enum class NotificationPermission { NotRequested = 0, Allowed = 1, Denied = 2, DeniedDontAskAgain = 3, RequestPending = 4 };

// Importance on the platform's scale.
enum class NotificationImportance { None = 0, Low = 2, Default = 3, High = 4 };
enum class LockScreenVisibility { Secret = -1, Private = 0, Public = 1 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    LockScreenVisibility visibility = LockScreenVisibility::Public;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
};

struct ScheduledNotification {
    int id = 0;
    std::string channelId;
    std::string title;
    std::string text;
    std::chrono::system_clock::time_point fireTime;
};

// A permission request in progress. The desktop "dialog" answers on the next frame: the answer is
// posted to the main-thread queue, so State() stays RequestPending until the queue is drained.
class NotificationPermissionRequest {
public:
    NotificationPermission State() const;

private:
    friend class Notifications;
    NotificationPermission state_ = NotificationPermission::RequestPending;
};

// Local notifications. The desktop shows none: channels, the permission and the schedule are kept in
// "notifications.json" in the data folder (rewritten atomically on each change) and every change is
// written to the log. Main thread only.
class Notifications {
public:
    static void RegisterChannel(const NotificationChannel& channel);
    static std::vector<NotificationChannel> Channels();

    static NotificationPermission Permission();
    // Starts a request. When the permission is already Allowed or DeniedDontAskAgain the request holds
    // that state at once; otherwise it is pending until the next frame, then takes the desktop's answer.
    static std::shared_ptr<NotificationPermissionRequest> RequestPermission();
    // The answer the desktop gives to a request (Allowed unless a test says otherwise).
    static void SetDesktopAnswer(NotificationPermission answer);

    // Schedules one notification on a registered channel; returns its id (0 when the channel is unknown,
    // with a warning).
    static int Schedule(const std::string& channelId, const std::string& title, const std::string& text,
                        std::chrono::system_clock::time_point fireTime);
    static std::vector<ScheduledNotification> Scheduled();
    // Cancels every scheduled and shown notification.
    static void CancelAll();

    // Forgets what is in memory; the next call reads the file of the current data folder again.
    static void Reload();
};

}  // namespace loom
