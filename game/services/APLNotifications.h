#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "engine/os/Notifications.h"
#include "engine/runtime/Routine.h"
#include "game/services/ZvSingleton.h"

// The game's service over the system's local notifications: one channel, the permission to post,
// schedule and cancel all. A persistent singleton component. Main thread only.
class APLNotifications : public Zv::ZvSingleton<APLNotifications> {
public:
    using Callback = std::function<void(bool allowed)>;

    static constexpr std::string_view kAndroidChannelIDKey = "DefaultChannelTavolin";
    static constexpr std::string_view kCategoryIdentifier = "category_a";
    static constexpr std::string_view kThreadIdentifier = "thread1";

    // The channel has been registered (once per process).
    static bool Initialized() { return initialized_; }
    static void SetInitialized(bool value) { initialized_ = value; }

    // Registers the channel unless that was done, then marks it done.
    void Initialize();
    // The system allows posting.
    bool NotificationsEnabled() const;
    // Keeps the callback (replacing one still waiting) and starts the permission routine: an answer
    // already given (Allowed, DeniedDontAskAgain, a pending request) is passed on at once; otherwise
    // the system dialog is shown and its answer passed on once it comes.
    void RequestAuthorization(Callback callback);

    // One notification with the product name as title on the game's channel, at `fireDate` or after
    // `timeOffset`. Answers the platform's id (0 when refused).
    int ScheduleNotification(std::string_view alertBody, std::chrono::system_clock::time_point fireDate);
    int ScheduleNotification(std::string_view alertBody, std::chrono::seconds timeOffset);
    void CancelAllNotifications();

    // "Now" of the fire times: the engine's wall clock.
    std::chrono::system_clock::time_point Now() const;

    static void ResetInitializedForTesting() { initialized_ = false; }

private:
    loom::Routine PermissionRoutine();

    Callback _authorizationCallback;
    static inline bool initialized_ = false;
};
