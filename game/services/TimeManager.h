#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/system/Event.h"
#include "engine/runtime/Routine.h"
#include "game/services/ZvSingleton.h"

namespace Zv {

// The game's only clock. Timed features store a named timestamp here when their period starts and
// later ask how many seconds have passed or are left. Device time is the engine's wall clock
// (loom::WallClock) in whole Unix seconds; the corrected time adds an offset measured once per run
// against network time. Until the offset is known (IsReady) resets are queued and elapsed times read -1.
//
// Timestamps and the highest device time seen live in the enciphering preference store under
// "zv.tm.kts" + name and "zv.tm.kdt". Times are signed 32-bit seconds. Main thread only.
class TimeManager : public ZvSingleton<TimeManager> {
public:
    // The default of the remote switch "UseServerTime": off, so that a game without a remote
    // configuration runs on the device clock and needs no network.
    static constexpr bool USE_SERVER_TIME = false;
    static constexpr int SERVER_TIMEOUT = 200;  // milliseconds
    static constexpr std::string_view kUseServerTime = "UseServerTime";
    static constexpr std::string_view kNtpServersI = "NtpServersI";
    static constexpr std::string_view kNtpServersA = "NtpServersA";
    static constexpr std::string_view kDeviceTime = "zv.tm.kdt";
    static constexpr std::string_view kDeviceTimestamp = "zv.tm.kts";
    static constexpr std::string_view IOS_NTP_LIST =
        "time.apple.com pool.ntp.org time.google.com time.cloudflare.com";
    static constexpr std::string_view ANDROID_NTP_LIST =
        "time.google.com time.android.com pool.ntp.org time.cloudflare.com time.nist.gov europe.pool.ntp.org";

    // Timestamp names in use.
    static constexpr std::string_view kHintsDiscountStartedKey = "TMFlagHintsDiscountStartedKey";
    static constexpr std::string_view kSpecialHintsDiscountStartedKey = "TMFlagSpecialHintsDiscountStartedKey";

    // Raised once, when the clock becomes ready.
    static inline Modules::General::Event<void(TimeManager*)> OnTimeManagerUpdated;

    // Registers the remote defaults (once per process) and starts the clock: with the remote switch
    // "UseServerTime" on, the network-time routine (one server of "NtpServersA" per frame); otherwise
    // the clock is ready at once on device time. Does nothing while a start is under way.
    void Initialize();

    bool IsReady() const { return _timeManagerUpdated; }
    bool IsUpdating() const { return _timeManagerUpdating; }
    int ServerTimeDelta() const { return _serverTimeDelta; }

    int CurrentTime() const;
    int CurrentDay() const;

    void ResetTimeStampForKey(std::string_view key);
    int ElapsedTimeForKey(std::string_view key) const;
    int FireTimeWithTimeInterval(int timeInterval, std::string_view key) const;
    bool HasKey(std::string_view key) const;
    void RemoveKey(std::string_view key);
    void ShiftTimestampForKey(int timeInterval, std::string_view key);
    // Starts the network-time routine again; its result is ignored once the clock is ready.
    void ReadServerTime();

    static std::string GetKeyForDeviceTimeStamp(std::string_view key);
    // Device time: now in Unix seconds, rounded to the nearest second (a half to the even neighbour).
    int TimeIntervalSince1970() const;
    static int UnixTimeStamp(std::chrono::system_clock::time_point time);
    static std::uint32_t SwapEndianness(std::uint64_t x);

    // Becoming ready with a server time and a device time (-1: none / now).
    void InitTimeManagerWithServerTimeValue(int serverTimestamp, int deviceTimestamp);

    // The UDP port of the servers (123 unless set; tests use a responder on a free port).
    void SetNtpPort(std::uint16_t port) { ntpPort_ = port; }
    std::uint16_t NtpPort() const { return ntpPort_; }

    // Test hook: forget that the remote defaults were registered.
    static void ResetDefaultsRegisteredForTesting() { defaultsRegistered_ = false; }

private:
    loom::Routine ReadServerTimeRoutine();
    void RegisterRemoteDefaults();

    bool _timeManagerUpdated = false;
    bool _timeManagerUpdating = false;
    int _serverTimeDelta = 0;
    std::vector<std::string> _delayedResetKeys;

    std::uint16_t ntpPort_ = 123;
    static inline bool defaultsRegistered_ = false;
};

}  // namespace Zv
