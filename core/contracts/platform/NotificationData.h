/*
 * Plain value describing a local notification, passed to
 * INotificationManager::RegisterLocalNotification.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

namespace Modules::General::Abstraction {

// One local notification. The constructor takes its arguments in another order than the fields.
struct NotificationData {
    std::string notificationId;
    std::string notificationTitle;
    std::string notificationText;
    // Defaults to the clock's epoch, a time in the past, so set it before use.
    std::chrono::system_clock::time_point fireDate{};
    std::int32_t notificationShowCount = 0;
    std::string intentData;

    NotificationData() = default;
    // Text is the second argument and title the fifth; both are strings, so swapping them
    // compiles. In each initialiser the name in parentheses is the parameter, not the field.
    NotificationData(std::string notificationId, std::string notificationText,
                     std::chrono::system_clock::time_point fireDate, std::int32_t notificationShowCount,
                     std::string notificationTitle, std::string intentData)
        : notificationId(std::move(notificationId)),
          notificationTitle(std::move(notificationTitle)),
          notificationText(std::move(notificationText)),
          fireDate(fireDate),
          notificationShowCount(notificationShowCount),
          intentData(std::move(intentData)) {}

    // Compares all six fields, so equal ids alone do not make two records equal.
    bool operator==(const NotificationData&) const = default;
};

}  // namespace Modules::General::Abstraction
