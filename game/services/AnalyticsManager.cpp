/*
 * Turns the game's reports into JSON lines appended to a file. The level, hint and tutorial
 * reports go through LogGameEvent to the client, while the two static video reports reach the
 * client without an instance. The client opens the file anew for each event, so no file handle is
 * kept between reports. The device scale at the end is independent of the reports.
 */
#include "game/services/AnalyticsManager.h"


#include <atomic>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/os/Log.h"
#include "engine/os/Os.h"
#include "engine/os/Paths.h"

namespace Zv::AnalyticsManagerSingleton {

namespace {
// Shared by all reports of the process, so a lasting write failure fills the log with one line
// instead of one per event.
std::atomic<bool> gWriteFailureReported{false};
}  // namespace

const char* AdTypeName(AdType type) {
    switch (type) {
        case AdType::rewarded:
            return "rewarded";
        case AdType::interstitial:
            return "interstitial";
    }
    // Reached only by a value outside the enum, such as one cast from a number.
    return "rewarded";
}

std::filesystem::path GameEventsClient::FilePath() { return loom::Paths::DataFile(kFileName); }

void GameEventsClient::ReportEvent(std::string_view name, const std::optional<EventParameters>& parameters) {
    // The ordered variant keeps insertion order, so "event" comes before "params" and the
    // parameters stay in the caller's order.
    nlohmann::ordered_json line;
    line["event"] = std::string(name);
    if (parameters) {
        // Starting from an explicit object makes an empty parameter list come out as {} instead of
        // null.
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        // A key given twice keeps one entry, with the later value.
        for (const auto& [key, value] : *parameters) {
            if (const int* number = std::get_if<int>(&value)) {
                params[key] = *number;
            } else {
                params[key] = std::get<std::string>(value);
            }
        }
        line["params"] = std::move(params);
    }
    // Invalid UTF-8 in a parameter is replaced, not thrown.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    // Append mode keeps earlier events, and binary mode keeps the line end a single "\n" on every
    // platform.
    std::ofstream out(FilePath(), std::ios::binary | std::ios::app);
    if (out) out << text;
    // Also true when the file could not be opened. The exchange lets only the first failure
    // through, even if two threads fail together.
    if (!out && !gWriteFailureReported.exchange(true)) {
        loom::Log::Error("GameEvents: cannot write " + FilePath().string());
    }
}

// Level 7 is written as {"event":"LevelStarted","params":{"level":7}}.
void AnalyticsManager::LogLevelStart(int level) { LogGameEvent(kEventLevelStarted, EventParameters{{"level", level}}); }

void AnalyticsManager::LogLevelFinish(int level) {
    LogGameEvent(kEventLevelFinished, EventParameters{{"level", level}});
}

void AnalyticsManager::LogDailyLevelStart(int day) {
    LogGameEvent(kEventDailyLevelStarted, EventParameters{{"day", day}});
}

void AnalyticsManager::LogDailyLevelFinish(int day) {
    LogGameEvent(kEventDailyLevelFinished, EventParameters{{"day", day}});
}

void AnalyticsManager::LogHintUsed(std::string_view type, int level) {
    LogGameEvent(kEventHintUsed, EventParameters{{"type", std::string(type)}, {"level", level}});
}

void AnalyticsManager::LogTutorialStepStarted(int step) {
    LogGameEvent(kTutorialStepStarted, EventParameters{{"step", step}});
}

void AnalyticsManager::LogTutorialFinished() { LogGameEvent(kTutorialFinished, std::nullopt); }

void AnalyticsManager::LogVideoPlayed25() { LogGameEvent(kVideo25Played, std::nullopt); }

void AnalyticsManager::LogRewardedVideoADWatched() {
    GameEventsClient::ReportEvent(kVideoAdWatched, EventParameters{{"ad_type", AdTypeName(AdType::rewarded)}});
}

void AnalyticsManager::LogInterVideoADWatched(std::string_view placement) {
    GameEventsClient::ReportEvent(kVideoAdWatched, EventParameters{{"ad_type", AdTypeName(AdType::interstitial)},
                                                                   {"placement", std::string(placement)}});
}

void AnalyticsManager::LogGameEvent(std::string_view eventName, const std::optional<EventParameters>& eventData) {
    GameEventsClient::ReportEvent(eventName, eventData);
}

}  // namespace Zv::AnalyticsManagerSingleton

float ZvDeviceInfo::screenScaleFactor() {
    const std::optional<float> dpi = loom::Os::DisplayDpi();
    // A 320 dpi display gives 2.0.
    return dpi ? *dpi / 160.0f : 1.0f;
}
