/*
 * Turns device time into corrected time and measures named periods with it. Initialize leads,
 * directly or through the network routine, to InitTimeManagerWithServerTimeValue, which fixes the
 * offset, writes the queued resets and raises the ready event. From then on a reset stores the
 * corrected time under the prefixed name, and the elapsed and remaining times are differences
 * against that stored value.
 */
#include "game/services/TimeManager.h"

#include <algorithm>
#include <memory>

#include "core/system/Exceptions.h"
#include "engine/os/Log.h"
#include "engine/prefs/SecurePreferences.h"
#include "game/services/NtpClient.h"
#include "game/services/RSettings.h"
#include "engine/runtime/Clock.h"

namespace Zv {

namespace {

// How long the routine waits for one host-name lookup before it moves on to the next server.
constexpr auto kLookupLimit = std::chrono::seconds(5);

void Debug(const std::string& text) { loom::Log::Debug("[TimeManager] " + text); }

}  // namespace

void TimeManager::RegisterRemoteDefaults() {
    if (defaultsRegistered_) return;
    // Set before registering, so a refused default is logged once and not tried again by later
    // starts.
    defaultsRegistered_ = true;
    try {
        RSettings::SetDefault(kUseServerTime, USE_SERVER_TIME);
        RSettings::SetDefault(kNtpServersI, IOS_NTP_LIST);
        RSettings::SetDefault(kNtpServersA, ANDROID_NTP_LIST);
    } catch (const Modules::General::ArgumentException& error) {
        loom::Log::Warning(std::string("[TimeManager] remote defaults already registered: ") + error.what());
    }
}

void TimeManager::Initialize() {
    if (_timeManagerUpdating) return;
    RegisterRemoteDefaults();
    // A new start takes a ready clock back to not ready. Without this the initialisation below
    // would return at its first check and leave the updating flag set.
    _timeManagerUpdated = false;
    _timeManagerUpdating = true;
    if (RSettings::GetBool(kUseServerTime)) {
        // If the routine cannot start, the clock still becomes ready, on device time; otherwise it
        // would stay updating and block every later Initialize.
        if (!StartRoutine(ReadServerTimeRoutine())) InitTimeManagerWithServerTimeValue(-1, -1);
    } else {
        InitTimeManagerWithServerTimeValue(-1, -1);
    }
}

void TimeManager::ReadServerTime() {
    if (!StartRoutine(ReadServerTimeRoutine())) Debug("network-time routine refused");
}

// Asks the servers in list order and stops at the first that answers. If none does, both values
// stay -1 and the clock becomes ready without an offset.
loom::Routine TimeManager::ReadServerTimeRoutine() {
    int serverTime = -1;
    int deviceTime = -1;
    bool done = false;
    const auto servers = RSettings::GetStringsArray(kNtpServersA);
    if (!servers) {
        InitTimeManagerWithServerTimeValue(-1, -1);
        co_return;
    }
    // Every lookup starts at once on its own thread, so no frame waits for a name server.
    std::vector<std::shared_ptr<HostLookup>> lookups;
    lookups.reserve(servers->size());
    for (const std::string& host : *servers) lookups.push_back(HostLookup::Start(host, ntpPort_));

    for (const auto& lookup : lookups) {
        if (done) break;
        // The limit counts from this server's turn, not from the start of its lookup, so later
        // names have already had the time spent on earlier ones.
        const auto deadline = std::chrono::steady_clock::now() + kLookupLimit;
        // (Awaitables holding a function are named first: the compiler mishandles such temporaries.)
        if (!lookup->Done()) {
            loom::WaitUntil found{
                [lookup, deadline] { return lookup->Done() || std::chrono::steady_clock::now() >= deadline; }};
            co_await std::move(found);
        }
        // The wait also ends at the deadline, so Done is asked again before the address is read.
        const auto address = lookup->Done() ? lookup->Address() : std::nullopt;
        if (!address) {
            Debug("no address for '" + lookup->Host() + "'");
        } else {
            // Off the main thread: a silent server costs its time-out, never a frame.
            const auto exchange = TimeExchange::Start(*address, SERVER_TIMEOUT);
            loom::WaitUntil answered{[exchange] { return exchange->Done(); }};
            co_await std::move(answered);
            if (const auto millis = exchange->Millis()) {
                serverTime = static_cast<int>(NtpClient::RoundMillisToSeconds(*millis));
                // Read right after the answer, so that both times belong to nearly the same
                // moment; their difference becomes the offset.
                deviceTime = TimeIntervalSince1970();
                done = true;
            } else {
                Debug("'" + lookup->Host() + "': " + exchange->Reason());
            }
        }
        co_await loom::NextFrame{};
    }
    InitTimeManagerWithServerTimeValue(serverTime, deviceTime);
}

void TimeManager::InitTimeManagerWithServerTimeValue(int serverTimestamp, int deviceTimestamp) {
    // The first result wins: a routine that ends after the clock is ready changes nothing.
    if (_timeManagerUpdated) return;
    if (deviceTimestamp < 0) deviceTimestamp = TimeIntervalSince1970();
    int reference = loom::SecurePreferences::GetInt(kDeviceTime, 0);
    if (reference < deviceTimestamp) {
        loom::SecurePreferences::SetInt(kDeviceTime, deviceTimestamp);
        reference = deviceTimestamp;
    }
    // The offset is taken from the highest device time stored, which now includes this one. With
    // server time 1000, device time 900 and 850 stored, 900 is stored and the offset is 100, so
    // device time 910 reads as 1010.
    _serverTimeDelta = serverTimestamp < 0
                           ? 0
                           : static_cast<int>(static_cast<std::int64_t>(serverTimestamp) - reference);
    // Needs the offset set above. The queued names are written directly, because
    // ResetTimeStampForKey would queue them again while the ready flag is still false.
    const int now = CurrentTime();
    for (const std::string& key : _delayedResetKeys) {
        loom::SecurePreferences::SetInt(GetKeyForDeviceTimeStamp(key), now);
    }
    _delayedResetKeys.clear();
    loom::SecurePreferences::Save();
    // Both flags change before the event, so handlers find a ready clock and can reset or read
    // timestamps at once.
    _timeManagerUpdated = true;
    _timeManagerUpdating = false;
    OnTimeManagerUpdated(this);
}

int TimeManager::CurrentTime() const {
    return static_cast<int>(static_cast<std::int64_t>(TimeIntervalSince1970()) + _serverTimeDelta);
}

// Whole days since 1970, changing at midnight UTC: 172799 gives 1 and 172800 gives 2.
int TimeManager::CurrentDay() const { return CurrentTime() / 86400; }

void TimeManager::ResetTimeStampForKey(std::string_view key) {
    if (!_timeManagerUpdated) {
        // The timestamp will hold the moment the clock becomes ready, not the moment of this call.
        // A name queued twice just gets the same value twice.
        _delayedResetKeys.emplace_back(key);
        return;
    }
    loom::SecurePreferences::SetInt(GetKeyForDeviceTimeStamp(key), CurrentTime());
    loom::SecurePreferences::Save();
}

int TimeManager::ElapsedTimeForKey(std::string_view key) const {
    if (!_timeManagerUpdated) return -1;
    const std::string stored = GetKeyForDeviceTimeStamp(key);
    const int deviceTime = TimeIntervalSince1970();
    // With no timestamp the elapsed time is all of device time since 1970, so a period that was
    // never started reads as long over.
    if (!loom::SecurePreferences::HasKey(stored)) return deviceTime;
    const std::int64_t elapsed = static_cast<std::int64_t>(deviceTime) + _serverTimeDelta -
                                 loom::SecurePreferences::GetInt(stored, 0);
    return static_cast<int>(elapsed);
}

int TimeManager::FireTimeWithTimeInterval(int timeInterval, std::string_view key) const {
    const int elapsed = ElapsedTimeForKey(key);
    // Negative means the clock is not ready or the timestamp lies ahead of the corrected time;
    // either way the full interval is left. For an interval of 300, 120 elapsed leaves 180.
    if (elapsed < 0) return timeInterval;
    if (elapsed < timeInterval) return timeInterval - elapsed;
    return 0;
}

bool TimeManager::HasKey(std::string_view key) const {
    return loom::SecurePreferences::HasKey(GetKeyForDeviceTimeStamp(key));
}

void TimeManager::RemoveKey(std::string_view key) { loom::SecurePreferences::DeleteKey(GetKeyForDeviceTimeStamp(key)); }

void TimeManager::ShiftTimestampForKey(int timeInterval, std::string_view key) {
    const std::string stored = GetKeyForDeviceTimeStamp(key);
    if (!loom::SecurePreferences::HasKey(stored)) return;
    // A positive interval moves the start later and so lengthens the time left; a negative one
    // shortens it.
    const std::int64_t shifted = static_cast<std::int64_t>(loom::SecurePreferences::GetInt(stored, 0)) + timeInterval;
    loom::SecurePreferences::SetInt(stored, static_cast<int>(shifted));
}

std::string TimeManager::GetKeyForDeviceTimeStamp(std::string_view key) {
    return std::string(kDeviceTimestamp) + std::string(key);
}

int TimeManager::TimeIntervalSince1970() const {
    return UnixTimeStamp(loom::WallClock::Now());
}

int TimeManager::UnixTimeStamp(std::chrono::system_clock::time_point time) {
    const std::int64_t nanos =
        std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
    constexpr std::int64_t kBillion = 1000000000;
    std::int64_t seconds = nanos / kBillion;
    std::int64_t rest = nanos % kBillion;
    // Division truncates towards zero, so times before 1970 are brought to a floor first: -0.25 s
    // becomes -1 and 0.75, which then rounds to 0.
    if (rest < 0) {
        rest += kBillion;
        seconds -= 1;
    }
    // An exact half goes to the even second: 2.5 stays 2 and 3.5 becomes 4.
    if (rest > kBillion / 2 || (rest == kBillion / 2 && seconds % 2 != 0)) ++seconds;
    return static_cast<int>(seconds);
}

// Uses the low 32 bits only: 0x11223344 becomes 0x44332211.
std::uint32_t TimeManager::SwapEndianness(std::uint64_t x) {
    const auto v = static_cast<std::uint32_t>(x);
    return ((v & 0x000000FFu) << 24) | ((v & 0x0000FF00u) << 8) | ((v & 0x00FF0000u) >> 8) |
           ((v & 0xFF000000u) >> 24);
}

}  // namespace Zv
