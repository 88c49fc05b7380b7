/*
 * Plans which notifications to post and after how many seconds. Build works from the clock and the
 * kitchen list it is given and does not call the kitchen source itself; Kitchens reads that
 * source. The result holds at most one kitchen text, then perhaps the daily one, and ends with the
 * two return texts.
 */
#include "game/state/NotificationSchedule.h"

#include <limits>

#include "game/services/Localization.h"
#include "game/services/LocalizedTerms.h"
#include "game/services/TextCase.h"
#include "game/services/TimeManager.h"

namespace {
// A function-local static is built on first use, so a source can be set even during static
// initialisation.
NotificationSchedule::KitchenSource& Source() {
    static NotificationSchedule::KitchenSource source;
    return source;
}
}  // namespace

void NotificationSchedule::SetKitchenSource(KitchenSource source) { Source() = std::move(source); }

std::optional<std::vector<KitchenFact>> NotificationSchedule::Kitchens() {
    if (!Source()) return std::nullopt;
    return Source()();
}

std::vector<PlannedNotification> NotificationSchedule::Build(const Zv::TimeManager& clock,
                                                             const std::optional<std::vector<KitchenFact>>& kitchens,
                                                             TvConstants::Languages language, bool debugBuild) {
    std::vector<PlannedNotification> planned;

    if (kitchens) {
        int minimum = std::numeric_limits<int>::max();
        std::optional<std::string> dish;
        const std::string languageName = TvConstants::LanguageName(language);
        for (const KitchenFact& kitchen : *kitchens) {
            if (!kitchen.opened) continue;
            const std::string timestamp = kitchen.id + std::string(TvConstants::kTMKitchenCookStartedKey);
            if (!clock.HasKey(timestamp)) continue;
            const int left = clock.FireTimeWithTimeInterval(kitchen.timeToProduce, timestamp);
            // Finished kitchens have 0 left and drop out; of the rest the soonest wins, and on a
            // tie the earlier in the list.
            if (left > 0 && left < minimum) {
                auto name = kitchen.kitchenName.find(languageName);
                if (name == kitchen.kitchenName.end()) name = kitchen.kitchenName.find("en");
                // Skipped before the minimum is lowered, so a kitchen without a name cannot
                // displace one that has a name.
                if (name == kitchen.kitchenName.end()) continue;  // nothing to call the dish
                minimum = left;
                dish = TextCase::ToUpper(name->second, language);
            }
        }
        // Only the soonest kitchen is held against the limit: with 20 and 500 seconds left, no
        // kitchen text is planned.
        if (dish && minimum > kKitchenMinimumSeconds) {
            planned.push_back({Localization::ReplaceParameter(LocalizedTerms::KitchenNotify(), "DISH", *dish), minimum});
        }
    }

    const std::string daily(TvConstants::kTMDailyQuestSolvedLastTimeKey);
    if (clock.HasKey(daily)) {
        const int elapsed = clock.ElapsedTimeForKey(daily);
        // An hour after the last solve, 3600 elapsed, the text fires in 79200 seconds; from 82770
        // on it is left out.
        if (elapsed < kDailyLatestElapsed) {
            planned.push_back({LocalizedTerms::StartDailyNotify(), kDailyPeriodSeconds - elapsed});
        }
    }

    planned.push_back({LocalizedTerms::Return1Notify(), debugBuild ? kReturn1DebugSeconds : kReturn1Seconds});
    planned.push_back({LocalizedTerms::Return2Notify(), debugBuild ? kReturn2DebugSeconds : kReturn2Seconds});
    return planned;
}
