/*
 * Turns ad, session and progress reports into named events and passes them to the analytics hub,
 * which is looked up at each send; while there is none, the event is lost with a warning. Two
 * groups of state outlast a call: the session id, kept in memory, and the running counters, kept
 * in DataStateService. Each group has its own mutex, and events go out after that mutex is
 * released. SendSessionStart has to run first if later events are to carry a non-empty session id.
 */
#include "analytics/events/CommonEvents.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>

#include "analytics/AnalyticsClock.h"
#include "analytics/hub/AnalyticsManager.h"
#include "core/state/DataStateService.h"
#include "core/system/Event.h"
#include "engine/os/JsonLimits.h"
#include "engine/os/Log.h"

namespace Modules::Analytics {

using General::DataStateService;
using Parameters = CommonEvents::Parameters;

namespace {

constexpr const char* kPrefix = "[CommonEvents] ";

// An atomic pointer to an immutable string, so SessionId can read it on any thread without
// SessionMutex. Null stands for no session yet.
General::AtomicSharedPointer<const std::string>& CurrentSessionId() {
    static General::AtomicSharedPointer<const std::string> id;
    return id;
}

// Keeps the last session time and the stored id in step; SendSessionStart and
// ResetSessionForTesting take it.
std::mutex& SessionMutex() {
    static std::mutex mutex;
    return mutex;
}
// The local-clock time behind the newest session id, in milliseconds. Access it under SessionMutex
// only; 0 means no session yet.
double& LastSessionMilliseconds() {
    static double last = 0.0;
    return last;
}

// Counters read, add and store as one step, whatever thread reports the ad.
std::mutex& CounterMutex() {
    static std::mutex mutex;
    return mutex;
}

// The shared pointer keeps the hub alive while the caller sends through it. When it is null the
// warning is already logged, so callers just return.
std::shared_ptr<General::Abstraction::IAnalyticsManager> Hub() {
    auto hub = AnalyticsManager::Instance();
    if (!hub) loom::Log::Warning(std::string(kPrefix) + "no analytics hub yet; the event is dropped");
    return hub;
}

void Send(const std::string& name, const Parameters& parameters) {
    if (auto hub = Hub()) hub->SendEvent(name, parameters);
}

// Service "demo", kind "banner" and suffix "show" give "demo_banner_show".
std::string Name(const std::string& service, const std::string& kind, const char* suffix) {
    return service + "_" + kind + "_" + suffix;
}

const char* Flag(bool value) { return value ? "True" : "False"; }

// UTC, unlike the event id and the session id, which come from the local clock.
std::string SendTime() { return AnalyticsClock::FormatGeneral(AnalyticsClock::UtcNow()); }

// Reports the first ad and then each multiple of AdsChunkSize: with 5, the counts 1, 5, 10 and 15
// send an event, while 2 to 4 are only stored. The count is stored before the send, so an event
// dropped for lack of a hub is not repeated: after a lost 5 the next one is 10.
void CounterStep(const char* path, const char* eventName) {
    int count = 0;
    {
        std::lock_guard lock(CounterMutex());
        auto state = DataStateService::Instance();
        count = state->Get<int>(path, 0) + 1;
        state->Set<int>(path, count);
    }
    // Sent after the lock is released, so hub code that reports another counter on this thread
    // does not deadlock on the non-recursive mutex.
    if (count == 1 || count % CommonEvents::AdsChunkSize == 0) Send(eventName, {{"count", std::to_string(count)}});
}

// Keeps a running total and the highest chunk reported so far. With a stored total of 900 and no
// chunk reported, an amount of 1250 makes the total 2150 and chunks 2, so a single event with
// "2000" goes out and the step at 1000 gets none of its own.
void CurrencyStep(int amount, const char* totalPath, const char* chunkPath, const char* eventName) {
    int chunks = 0;
    {
        std::lock_guard lock(CounterMutex());
        auto state = DataStateService::Instance();
        // Added in 64 bits, because two ints can overflow; the total then stays at the int limit
        // instead of wrapping to a negative number.
        const long long sum = static_cast<long long>(state->Get<int>(totalPath, 0)) + amount;
        const int total = static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
        state->Set<int>(totalPath, total);
        chunks = total / CommonEvents::SoftCurrencyChunkSize;
        // The new total is already stored at this point, so small amounts add up across calls. A
        // negative amount lowers the total but not the reported chunk, so climbing back over the
        // same step sends nothing twice.
        if (chunks <= state->Get<int>(chunkPath, 0)) return;
        state->Set<int>(chunkPath, chunks);
    }
    Send(eventName, {{"amount", std::to_string(static_cast<long long>(chunks) * CommonEvents::SoftCurrencyChunkSize)}});
}

// The new count is returned from inside the lock, so two threads reporting at once get different
// numbers. The lock is gone before the caller sends.
int CountStep(const char* path) {
    std::lock_guard lock(CounterMutex());
    auto state = DataStateService::Instance();
    const int count = state->Get<int>(path, 0) + 1;
    state->Set<int>(path, count);
    return count;
}

// Runs after the fixed parameters are in place, so those win: an extra "session_id" is ignored
// with a warning and the real one stays.
void AddOptional(Parameters& parameters, const std::optional<Parameters>& extra) {
    if (!extra) return;
    for (const auto& [key, value] : *extra) {
        if (!parameters.emplace(key, value))
            loom::Log::Warning(std::string(kPrefix) + "parameter '" + key + "' repeats a fixed one; ignored");
    }
}

}  // namespace

const char* CommonEvents::ToString(LevelResult result) {
    switch (result) {
        case LevelResult::Complete: return "Complete";
        case LevelResult::Fail: return "Fail";
        case LevelResult::Exit: return "Exit";
        case LevelResult::Reload: return "Reload";
        case LevelResult::Skip: return "Skip";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "Complete";
}

const char* CommonEvents::ToString(UnlockType type) {
    switch (type) {
        case UnlockType::Free: return "Free";
        case UnlockType::InApp: return "InApp";
        case UnlockType::Ads: return "Ads";
        case UnlockType::Progress: return "Progress";
        case UnlockType::Roulette: return "Roulette";
        case UnlockType::DailyGift: return "DailyGift";
        case UnlockType::Other: return "Other";
    }
    // As above, for a value that matches no enumerator.
    return "Other";
}

// The pointer is loaded once and held, so the string survives the copy even if another thread
// starts a new session meanwhile.
std::string CommonEvents::SessionId() {
    auto id = CurrentSessionId().load();
    return id ? *id : std::string();
}

// Clears the time along with the id; otherwise the next session's time would still be forced above
// the one from before the reset.
void CommonEvents::ResetSessionForTesting() {
    std::lock_guard lock(SessionMutex());
    CurrentSessionId().store(nullptr);
    LastSessionMilliseconds() = 0.0;
}

// Ticks divided by 10,000 are milliseconds: 12,345,678 ticks are 1234 ms and give "234". With only
// a thousand possible values the result repeats, so it cannot identify an event by itself.
std::string CommonEvents::GetEventIdParam() {
    const std::int64_t ticks = AnalyticsClock::LocalNow().ticks;
    // The remainder of a negative number is negative in C++, so 1000 is added and the remainder
    // taken again: -1 becomes 999.
    const std::int64_t millisecond = ((ticks / 10'000) % 1000 + 1000) % 1000;
    return std::to_string(millisecond);
}

// The session id is read when the event is built, so an ad that spans a session change has its
// request and its answer under different ids.
void CommonEvents::SendAdRequest(const std::string& serviceName, const std::string& adKind,
                                 const std::string& adIdentifier, int adCounter) {
    Send(Name(serviceName, adKind, "request"), {{"unit_id", adIdentifier},
                                                {"session_id", SessionId()},
                                                {"ad_counter", std::to_string(adCounter)},
                                                {"eventId", GetEventIdParam()}});
}

// The error description is sent even when it is empty, so success and failure carry the same set
// of keys.
void CommonEvents::SendAdRespond(const std::string& serviceName, const std::string& adKind, int delay,
                                 const std::string& result, const std::string& errorDescription,
                                 const std::string& adIdentifier, int adCounter) {
    Send(Name(serviceName, adKind, "answer"), {{"delay", std::to_string(delay)},
                                               {"unit_id", adIdentifier},
                                               {"status", result},
                                               {"error_description", errorDescription},
                                               {"session_id", SessionId()},
                                               {"ad_counter", std::to_string(adCounter)},
                                               {"eventId", GetEventIdParam()}});
}

void CommonEvents::SendAdShow(const std::string& serviceName, const std::string& adKind, const std::string& result,
                              int delay, const std::string& errorDescription, const std::string& adIdentifier,
                              const std::string& placement, int adCounter) {
    Send(Name(serviceName, adKind, "show"), {{"delay", std::to_string(delay)},
                                             {"placement", placement},
                                             {"unit_id", adIdentifier},
                                             {"status", result},
                                             {"error_description", errorDescription},
                                             {"send_time", SendTime()},
                                             {"session_id", SessionId()},
                                             {"ad_counter", std::to_string(adCounter)},
                                             {"eventId", GetEventIdParam()}});
}

void CommonEvents::SendAdClick(const std::string& serviceName, const std::string& adKind,
                               const std::string& adIdentifier, const std::string& placement) {
    Send(Name(serviceName, adKind, "click"),
         {{"placement", placement}, {"unit_id", adIdentifier}, {"session_id", SessionId()}});
}

void CommonEvents::SendAdExpire(const std::string& serviceName, const std::string& adKind, int delay,
                                const std::string& adIdentifier) {
    Send(Name(serviceName, adKind, "expire"),
         {{"unit_id", adIdentifier}, {"delay", std::to_string(delay)}, {"session_id", SessionId()}});
}

void CommonEvents::SendAdAvailabilityCheck(const std::string& serviceName, const std::string& adKind, bool available,
                                           const std::string& placement, const std::string& errorDescription,
                                           int adCounter) {
    Send(Name(serviceName, adKind, "availability_check"), {{"ad_availability_status", Flag(available)},
                                                           {"session_id", SessionId()},
                                                           {"placement", placement},
                                                           {"error_description", errorDescription},
                                                           {"send_time", SendTime()},
                                                           {"ad_counter", std::to_string(adCounter)},
                                                           {"eventId", GetEventIdParam()}});
}

// Sends up to two events. A finite revenue of 0.02 sends both, 1.5 sends only the impression
// event, and NaN or infinity sends neither.
void CommonEvents::SendImpressionData(const std::string& serviceName, const std::string& impressionJsonData,
                                      const std::string& adIdentifier, float revenue) {
    // This has to come before the range test below: NaN compares false with both limits and would
    // pass as a valid revenue.
    if (!std::isfinite(revenue)) {
        loom::Log::Error(std::string(kPrefix) + "impression of '" + serviceName + "' with a revenue that is not a " +
                         "finite number; dropped");
        return;
    }
    // Fetched once, so both events go to the same hub even if the instance changes between them.
    auto hub = Hub();
    if (!hub) return;
    hub->SendImpressionEvent("af_" + serviceName + "_ilrd_revenue", impressionJsonData, adIdentifier, revenue,
                             SessionId());
    // Both limits are included, so revenues of exactly 0 and 1 still send "ad_impression".
    if (revenue < 0.0f || revenue > 1.0f) return;

    // The order matters: taken[i] holds the value of kTaken[i], and the event below picks values
    // by index. A new field needs its name here, a larger array and loop bound, and its own line
    // in the event.
    static constexpr const char* kTaken[] = {"network_name",      "max_ad_unit_id",      "ad_format",
                                             "placement",         "network_placement",   "waterfall_info_name",
                                             "waterfall_info_test_name"};
    // These start as JSON null, and a field absent from a valid record stays null, whereas an
    // unreadable record turns all of them into empty strings.
    nlohmann::json taken[7];
    auto record = loom::ParseOutsideJson(impressionJsonData);
    if (!record || !record->is_object()) {
        // An empty record gets no warning, only text that fails to parse or is not an object.
        if (!impressionJsonData.empty())
            loom::Log::Warning(std::string(kPrefix) + "impression record is not a JSON object; its values are empty");
        for (auto& value : taken) value = "";
    } else {
        for (std::size_t i = 0; i < 7; ++i) {
            auto it = record->find(kTaken[i]);
            if (it == record->end() || it->is_null()) continue;  // absent
            // Strings are taken without their quotes; other values become their JSON text, so the
            // number 12 is sent as "12".
            taken[i] = it->is_string() ? it->get<std::string>() : it->dump();
        }
    }
    hub->SendConversionEvent("ad_impression", {{"ad_platform", serviceName},
                                               {"ad_source", taken[0]},
                                               {"ad_unit_name", taken[1]},
                                               {"ad_format", taken[2]},
                                               {"value", static_cast<double>(revenue)},
                                               {"currency", "USD"},
                                               {"placement", taken[3]},
                                               {"network_placement", taken[4]},
                                               {"waterfall_info_name", taken[5]},
                                               {"waterfall_info_test_name", taken[6]}});
}

// One ad moves two counters, its own and the shared one. After three rewarded videos and two
// interstitials the shared counter reaches 5 and sends, while the separate ones last sent at 1.
void CommonEvents::SendAdShowOptimizationEvent(General::Abstraction::AdModule adModule) {
    using General::Abstraction::AdModule;
    if (adModule == AdModule::RewardedVideo) CounterStep(ShownRewardedVideos, "rewarded_shown");
    else if (adModule == AdModule::Interstitial) CounterStep(ShownInterstitials, "interstitials_shown");
    else return;
    CounterStep(ShownInterstitialsAndRewardedVideos, "interstitials_and_rewarded_shown");
}

// The id is the local time in milliseconds as decimal text, forced to rise with each start in this
// process.
void CommonEvents::SendSessionStart() {
    std::string id;
    {
        std::lock_guard lock(SessionMutex());
        double milliseconds = static_cast<double>(AnalyticsClock::LocalNow().ticks) / 10'000.0;
        double& last = LastSessionMilliseconds();
        // Two starts within one tick, or a clock set back, would repeat or lower the time. The
        // next double above the last one is used instead; the target last * 2 + 1 lies above last
        // even when that is 0.
        if (milliseconds <= last) milliseconds = std::nextafter(last, last * 2 + 1);
        last = milliseconds;
        char text[64];
        // Seventeen decimals keep neighbouring doubles of 1 or more distinct in the text, so the
        // small step above is not rounded away.
        std::snprintf(text, sizeof text, "%.17f", milliseconds);
        id = text;
        // Stored under the lock, so the published id belongs to the newest time. The event below
        // uses the local copy, which a concurrent start cannot change.
        CurrentSessionId().store(std::make_shared<const std::string>(id));
    }
    Send("session_start", {{"session_id", id}});
}

// The id is not cleared here, so events sent after the finish still carry it until the next
// SendSessionStart.
void CommonEvents::SendSessionFinish(std::int64_t seconds) {
    Send("session_finish", {{"time", std::to_string(seconds)}, {"session_id", SessionId()}});
}

void CommonEvents::SendPlaytime(int minutes) { Send("playtime", {{"count", std::to_string(minutes)}}); }

void CommonEvents::SendLevelStart(int levelNumber, const std::string& levelId,
                                  const std::optional<Parameters>& parameters) {
    Parameters p{{"level_number", std::to_string(levelNumber)}, {"session_id", SessionId()}};
    // An empty level id leaves the key out. In that case a "level_id" among the extra parameters
    // is accepted, since nothing fixed repeats it.
    if (!levelId.empty()) p.emplace("level_id", levelId);
    AddOptional(p, parameters);
    Send("level_start", p);
}

void CommonEvents::SendLevelFinish(int levelNumber, int timeSeconds, LevelResult result, const std::string& levelId,
                                   const std::optional<Parameters>& parameters) {
    Parameters p{{"level_number", std::to_string(levelNumber)},
                 {"time", std::to_string(timeSeconds)},
                 {"status", ToString(result)},
                 {"session_id", SessionId()}};
    if (!levelId.empty()) p.emplace("level_id", levelId);
    AddOptional(p, parameters);
    Send("level_finish", p);
}

void CommonEvents::SendSubLevelStart(int levelNumber, int subLevelNumber, const std::string& levelId) {
    Parameters p{{"sublevel_number", std::to_string(subLevelNumber)},
                 {"level_number", std::to_string(levelNumber)},
                 {"session_id", SessionId()}};
    if (!levelId.empty()) p.emplace("level_id", levelId);
    Send("sublevel_start", p);
}

void CommonEvents::SendSubLevelFinish(int levelNumber, int subLevelNumber, int timeSeconds, LevelResult result,
                                      const std::string& levelId) {
    Parameters p{{"sublevel_number", std::to_string(subLevelNumber)},
                 {"time", std::to_string(timeSeconds)},
                 {"status", ToString(result)},
                 {"level_number", std::to_string(levelNumber)},
                 {"session_id", SessionId()}};
    if (!levelId.empty()) p.emplace("level_id", levelId);
    Send("sublevel_finish", p);
}

// Levels that are not on the schedule are silently skipped.
void CommonEvents::SendMatchesCount(int levelNumber) {
    const int last = LevelsToSend[std::size(LevelsToSend) - 1];
    const bool listed = std::find(std::begin(LevelsToSend), std::end(LevelsToSend), levelNumber) != std::end(LevelsToSend);
    // Past the listed levels every tenth one counts: 50 is 30 above 20 and passes, 45 is 25 above
    // and does not. The lower bound is needed because 0 and -10 also lie a multiple of 10 from 20.
    const bool stepped = levelNumber > last && levelNumber <= MaxLevelToSend && (levelNumber - last) % LevelsStep == 0;
    if (listed || stepped) Send("matches_count", {{"count", std::to_string(levelNumber)}});
}

void CommonEvents::SendUnlockContent(int levelNumber, UnlockType unlockType, const std::string& category,
                                     const std::string& name) {
    Send("unlock_content", {{"level_number", std::to_string(levelNumber)},
                            {"unlock_type", ToString(unlockType)},
                            {"category", category},
                            {"name", name},
                            {"session_id", SessionId()}});
}

void CommonEvents::SendEarnedSoftCurrency(int amount) {
    CurrencyStep(amount, EarnedSoftCurrency, EarnedSoftCurrencyChunks, "earned_soft_currency");
}

void CommonEvents::SendSpentSoftCurrency(int amount) {
    CurrencyStep(amount, SpentSoftCurrency, SpentSoftCurrencyChunks, "spent_soft_currency");
}

// Unlike the ad counters this has no chunks: each unlock sends its running count. The count is
// stored first, so it advances even when the event is dropped.
void CommonEvents::SendSkinUnlocking() { Send("skins_unlocked", {{"count", std::to_string(CountStep(UnlockedSkins))}}); }

void CommonEvents::SendMiniGameUnlock() {
    Send("mini_games_unlocked", {{"count", std::to_string(CountStep(UnlockedMiniGames))}});
}

}  // namespace Modules::Analytics
