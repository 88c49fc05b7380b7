#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/os/Udp.h"

namespace Zv {

// One client exchange of the network time protocol over the engine's UDP service (a 48-byte request,
// a 48-byte or longer reply); the host names are looked up with loom::HostLookup.
class NtpClient {
public:
    static constexpr std::size_t kPacketSize = 48;
    static constexpr std::uint16_t kDefaultPort = 123;
    // Seconds from 1900-01-01 to 1970-01-01.
    static constexpr std::int64_t kSecondsFrom1900To1970 = 2208988800LL;

    // The request: all zero but the first byte 0x1B (leap indicator 0, version 3, mode 3: client) and the
    // transmit timestamp (offset 40, big-endian seconds then fraction), which a server must echo back as
    // the originate timestamp of its reply.
    static std::array<std::uint8_t, kPacketSize> MakeRequest(std::uint64_t transmitTimestamp);

    // The server's transmit time of a reply, in milliseconds since 1970-01-01 UTC, when the reply is one a
    // client may trust: at least 48 bytes, mode 4 (server), leap indicator not 3 (clock unsynchronised),
    // stratum 1 to 15, originate timestamp equal to `expectedOriginate`, non-zero transmit timestamp.
    // Otherwise nothing, and `reason` (when given) says why.
    static std::optional<std::int64_t> ParseReply(const std::uint8_t* data, std::size_t size,
                                                  std::uint64_t expectedOriginate, std::string* reason = nullptr);

    // The limits of one exchange's wait (loom::Udp's): a limit below the first is taken as the first,
    // one above the second as the second.
    static constexpr int kMinTimeoutMs = loom::Udp::kMinTimeoutMs;
    static constexpr int kMaxTimeoutMs = loom::Udp::kMaxTimeoutMs;

    // Sends one request to `address` and waits at most `timeoutMs` for the reply (only datagrams from
    // that address count). The server's time in milliseconds since 1970, or nothing on any failure
    // (with `reason`).
    static std::optional<std::int64_t> Exchange(const loom::Ipv4Endpoint& address, int timeoutMs,
                                                std::string* reason = nullptr);

    // Milliseconds since 1970 rounded to whole seconds, a half second to the even neighbour.
    static std::int64_t RoundMillisToSeconds(std::int64_t millis);

    static std::uint32_t ReadBigEndian32(const std::uint8_t* bytes);
};

// One Exchange running on a worker thread of the service layer (Modules::General::RunOnWorker), so
// that no frame waits for a silent server; poll Done() from the main thread. Dropping the last
// reference while it runs is safe.
class TimeExchange {
public:
    static std::shared_ptr<TimeExchange> Start(const loom::Ipv4Endpoint& address, int timeoutMs);

    bool Done() const { return done_.load(std::memory_order_acquire); }
    // Once Done(): the server's time in milliseconds since 1970, or nothing (and Reason()).
    std::optional<std::int64_t> Millis() const;
    std::string Reason() const;

private:
    TimeExchange() = default;

    mutable std::mutex mutex_;
    std::optional<std::int64_t> millis_;
    std::string reason_;
    std::atomic<bool> done_{false};
};

using HostLookup = loom::HostLookup;

}  // namespace Zv
