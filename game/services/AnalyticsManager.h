#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "game/services/Singleton.h"

namespace Zv::AnalyticsManagerSingleton {

enum class AdType { rewarded = 0, interstitial = 1 };
const char* AdTypeName(AdType type);

// The value of one event parameter: a whole number or a text.
using EventValue = std::variant<int, std::string>;
// The parameters of an event, in the order they were given.
using EventParameters = std::vector<std::pair<std::string, EventValue>>;

// The game's analytics client: appends each reported event as one JSON line to "game_events.jsonl" in
// the data folder: {"event": name, "params": {...}}, without "params" for an event reported without
// parameters. A file that cannot be written is logged once; reporting never fails the caller.
class GameEventsClient {
public:
    static void ReportEvent(std::string_view name, const std::optional<EventParameters>& parameters);
    static std::filesystem::path FilePath();
    static constexpr std::string_view kFileName = "game_events.jsonl";
};

// The game's own event reports (levels, daily levels, hints, tutorial, rewarded videos). A singleton
// component; the two video reports are static and call the client directly. Main thread only.
class AnalyticsManager : public Singleton<AnalyticsManager> {
public:
    static constexpr std::string_view kEventLevelStarted = "LevelStarted";
    static constexpr std::string_view kEventLevelFinished = "LevelFinished";
    static constexpr std::string_view kEventDailyLevelStarted = "LevelDailyStarted";
    static constexpr std::string_view kEventDailyLevelFinished = "LevelDailyFinished";
    static constexpr std::string_view kEventHintUsed = "HintUsed";
    static constexpr std::string_view kTutorialStepStarted = "TutorialStepStarted";
    static constexpr std::string_view kTutorialFinished = "TutorialFinished";
    static constexpr std::string_view kVideo25Played = "Video_25Coins";
    static constexpr std::string_view kVideoAdWatched = "video_ads_watch";
    static constexpr std::string_view kEventSharingPressed = "Sharing_Pressed";

    void LogLevelStart(int level);
    void LogLevelFinish(int level);
    void LogDailyLevelStart(int day);
    void LogDailyLevelFinish(int day);
    // type: "hint" or "special_hint".
    void LogHintUsed(std::string_view type, int level);
    void LogTutorialStepStarted(int step);
    void LogTutorialFinished();
    void LogVideoPlayed25();
    static void LogRewardedVideoADWatched();
    static void LogInterVideoADWatched(std::string_view placement);

    void LogGameEvent(std::string_view eventName, const std::optional<EventParameters>& eventData);
};

}  // namespace Zv::AnalyticsManagerSingleton

// The game's device questions.
class ZvDeviceInfo {
public:
    ZvDeviceInfo() = delete;
    // The display's density relative to 160 dots per inch (a phone's baseline density), from the first
    // display; 1 when the display cannot tell (no video, a headless run).
    static float screenScaleFactor();
    // Nothing to open on this platform.
    static void OpenAppSettings() {}
};
