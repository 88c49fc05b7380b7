/*
 * Contract for switching local notifications on or off, registering them from NotificationData and
 * removing them by id or all at once.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/contracts/platform/NotificationData.h"
#include "core/system/TypeBuilder.h"

namespace Modules::General::Abstraction {

class INotificationManager {
public:
    virtual ~INotificationManager() = default;
    virtual bool AreNotificationsEnabled() const = 0;
    virtual void SetAreNotificationsEnabled(bool value) = 0;
    // Returned by value: the caller's map does not follow later registrations.
    virtual std::map<std::string, std::vector<std::string>> RegisteredNotificationsIdentifiers() const = 0;
    virtual void Initialize() = 0;
    virtual bool RegisterLocalNotification(const NotificationData& notificationData) = 0;
    // Takes an id string, matching NotificationData::notificationId, so a caller need not keep the
    // whole record.
    virtual void UnregisterLocalNotification(const std::string& notificationId) = 0;
    virtual void ClearAllNotifications() = 0;
};

MODULES_INTERFACE(INotificationManager, "Modules.General.Abstraction.INotificationManager")

}  // namespace Modules::General::Abstraction
