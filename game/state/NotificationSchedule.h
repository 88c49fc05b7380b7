#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/content/TvConstants.h"

namespace Zv {
class TimeManager;
}

// What the notification schedule reads of one kitchen (the kitchen manager's record).
struct KitchenFact {
    std::string id;
    std::map<std::string, std::string> kitchenName;  // language name ("en") -> display name
    int timeToProduce = 0;                           // seconds of cooking
    bool opened = false;
};

// One notification to post: its text and how many seconds from now it fires.
struct PlannedNotification {
    std::string text;
    int fireAfterSeconds = 0;
};

// The return notifications the game posts when the player leaves: a kitchen that finishes cooking, the
// next daily puzzle, and the returns after three and ten days. The texts are the current language's.
class NotificationSchedule {
public:
    NotificationSchedule() = delete;

    static constexpr int kKitchenMinimumSeconds = 30;     // a kitchen closer to done than this is not announced
    static constexpr int kDailyPeriodSeconds = 82800;     // the daily text fires 23 hours after the last solve
    static constexpr int kDailyLatestElapsed = 82770;     // ... unless less than 30 seconds of that are left
    static constexpr int kReturn1Seconds = 259200;        // three days
    static constexpr int kReturn2Seconds = 864000;        // ten days
    static constexpr int kReturn1DebugSeconds = 120;
    static constexpr int kReturn2DebugSeconds = 300;

    // The schedule. `kitchens` is nothing when there is no kitchen manager. `language` names the kitchen.
    static std::vector<PlannedNotification> Build(const Zv::TimeManager& clock,
                                                  const std::optional<std::vector<KitchenFact>>& kitchens,
                                                  TvConstants::Languages language, bool debugBuild);

    // The kitchen manager hands its kitchens to the schedule through this source while it lives; with
    // no source the schedule has no kitchen step.
    using KitchenSource = std::function<std::vector<KitchenFact>()>;
    static void SetKitchenSource(KitchenSource source);
    static std::optional<std::vector<KitchenFact>> Kitchens();
};
