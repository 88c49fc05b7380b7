#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/contracts/advertising/AdModule.h"
#include "core/contracts/analytics/IEventLogger.h"

namespace Modules::Analytics {

// The standard analytics events of the service layer: the funnel of every ad, impressions and ad
// revenue, the counters of ads shown, sessions, playtime, and the game's progress (levels, currency,
// unlocks). Each builds its event and hands it to the hub (AnalyticsManager::Instance) for every
// back-end; parameters go in the order listed at each operation. Integers are sent as decimal text,
// flags as "True" or "False"; "session_id" is the current session id (empty before the first session).
// Any thread.
class CommonEvents {
public:
    CommonEvents() = delete;

    static constexpr const char* ShownInterstitials = "analytics.shown_interstitials";
    static constexpr const char* ShownRewardedVideos = "analytics.shown_rewardedVideos";
    static constexpr const char* ShownInterstitialsAndRewardedVideos =
        "analytics.shown_interstitials_and_rewarded_videos";
    static constexpr int AdsChunkSize = 5;

    static constexpr int LevelsToSend[] = {1, 3, 7, 10, 15, 20};
    static constexpr int LevelsStep = 10;
    static constexpr int MaxLevelToSend = 200;
    static constexpr int SoftCurrencyChunkSize = 1000;
    static constexpr const char* EarnedSoftCurrency = "analytics.earned_soft_currency";
    static constexpr const char* EarnedSoftCurrencyChunks = "analytics.earned_soft_currency_chunks";
    static constexpr const char* SpentSoftCurrency = "analytics.spent_soft_currency";
    static constexpr const char* SpentSoftCurrencyChunks = "analytics.spent_soft_currency_chunks";
    static constexpr const char* UnlockedSkins = "analytics.unlocked_skins";
    static constexpr const char* UnlockedMiniGames = "analytics.unlocked_mini_games";

    enum class LevelResult { Complete = 0, Fail = 1, Exit = 2, Reload = 3, Skip = 4 };
    enum class UnlockType { Free = 0, InApp = 1, Ads = 2, Progress = 3, Roulette = 4, DailyGift = 5, Other = 6 };
    static const char* ToString(LevelResult result);
    static const char* ToString(UnlockType type);

    using Parameters = General::Abstraction::EventParameters;

    // "{service}_{kind}_request": "unit_id", "session_id", "ad_counter", "eventId".
    static void SendAdRequest(const std::string& serviceName, const std::string& adKind,
                              const std::string& adIdentifier, int adCounter);
    // "{service}_{kind}_answer": "delay", "unit_id", "status", "error_description", "session_id",
    // "ad_counter", "eventId".
    static void SendAdRespond(const std::string& serviceName, const std::string& adKind, int delay,
                              const std::string& result, const std::string& errorDescription,
                              const std::string& adIdentifier, int adCounter);
    // "{service}_{kind}_show": "delay", "placement", "unit_id", "status", "error_description", "send_time",
    // "session_id", "ad_counter", "eventId".
    static void SendAdShow(const std::string& serviceName, const std::string& adKind, const std::string& result,
                           int delay, const std::string& errorDescription, const std::string& adIdentifier,
                           const std::string& placement, int adCounter);
    // "{service}_{kind}_click": "placement", "unit_id", "session_id".
    static void SendAdClick(const std::string& serviceName, const std::string& adKind, const std::string& adIdentifier,
                            const std::string& placement);
    // "{service}_{kind}_expire": "unit_id", "delay", "session_id".
    static void SendAdExpire(const std::string& serviceName, const std::string& adKind, int delay,
                             const std::string& adIdentifier);
    // "{service}_{kind}_availability_check": "ad_availability_status", "session_id", "placement",
    // "error_description", "send_time", "ad_counter", "eventId".
    static void SendAdAvailabilityCheck(const std::string& serviceName, const std::string& adKind, bool available,
                                        const std::string& placement, const std::string& errorDescription,
                                        int adCounter);
    // The impression event "af_{service}_ilrd_revenue", then, for a finite revenue from 0 to 1, the
    // conversion event "ad_impression" built from the impression's ad revenue record. A revenue that is
    // not a number or is infinite sends only the impression event, with a log line.
    static void SendImpressionData(const std::string& serviceName, const std::string& impressionJsonData,
                                   const std::string& adIdentifier, float revenue);
    // The show counters of interstitials and rewarded videos (other kinds: nothing).
    static void SendAdShowOptimizationEvent(General::Abstraction::AdModule adModule);
    // A new session id, then "session_start" with it.
    static void SendSessionStart();
    // "session_finish": "time", "session_id".
    static void SendSessionFinish(std::int64_t seconds);
    // "playtime": "count" = minutes.
    static void SendPlaytime(int minutes);
    // The millisecond of the local clock now, "0" to "999".
    static std::string GetEventIdParam();

    // Game progress.
    static void SendLevelStart(int levelNumber, const std::string& levelId,
                               const std::optional<Parameters>& parameters = std::nullopt);
    static void SendLevelFinish(int levelNumber, int timeSeconds, LevelResult result, const std::string& levelId,
                                const std::optional<Parameters>& parameters = std::nullopt);
    static void SendSubLevelStart(int levelNumber, int subLevelNumber, const std::string& levelId);
    static void SendSubLevelFinish(int levelNumber, int subLevelNumber, int timeSeconds, LevelResult result,
                                   const std::string& levelId);
    // "matches_count" for 1, 3, 7, 10, 15, 20, 30, 40, ..., 200 only.
    static void SendMatchesCount(int levelNumber);
    static void SendUnlockContent(int levelNumber, UnlockType unlockType, const std::string& category,
                                  const std::string& name);
    static void SendEarnedSoftCurrency(int amount);
    static void SendSpentSoftCurrency(int amount);
    static void SendSkinUnlocking();
    static void SendMiniGameUnlock();

    // The current session id (empty before the first session start).
    static std::string SessionId();
    static void ResetSessionForTesting();
};

}  // namespace Modules::Analytics
