/*
 * Asks for permission to send local notifications and schedules the planned ones, which takes both
 * the system's consent and the player's own setting; the answer to the request is stored as that
 * setting before the caller hears it.
 */
#include <chrono>

#include "engine/os/Log.h"
#include "game/services/APLNotifications.h"
#include "game/services/TimeManager.h"
#include "game/state/NotificationSchedule.h"
#include "game/state/StatePersister.h"

bool StatePersister::NotificationsEnabledInSystem() {
    const APLNotifications* notifications = APLNotifications::Instance();
    return notifications && notifications->NotificationsEnabled();
}

void StatePersister::AskForNotificationsPermission(std::function<void(bool allowed)> answered) {
    APLNotifications* notifications = APLNotifications::Instance();
    // Without a notification service `answered` is not called at all, so a caller must not depend
    // on an answer.
    if (!notifications) return;
    loom::Handle<StatePersister> self(this);
    // The handle covers an answer that comes after this object is destroyed: the setting is then
    // skipped, but the caller is still told.
    notifications->RequestAuthorization([self, answered = std::move(answered)](bool allowed) {
        if (StatePersister* sp = self.Get()) sp->SetNotificationsEnabledByUser(allowed);
        if (answered) answered(allowed);
    });
}

void StatePersister::SetLocalNotifications() {
    if (!NotificationsEnabledInSystem() || !NotificationsEnabledByUser()) return;
    APLNotifications* notifications = APLNotifications::Instance();
    const Zv::TimeManager* clock = Zv::TimeManager::Instance();
    if (!notifications || !clock) return;
    const auto planned = NotificationSchedule::Build(*clock, NotificationSchedule::Kitchens(), currentLanguage,
                                                     loom::Log::IsDebugBuild());
    for (const PlannedNotification& notification : planned) {
        notifications->ScheduleNotification(notification.text, std::chrono::seconds(notification.fireAfterSeconds));
    }
}
