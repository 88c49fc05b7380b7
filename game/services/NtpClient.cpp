/*
 * Asks a time server for the current time over UDP and turns its answer into milliseconds since
 * 1970. Exchange makes a transmit timestamp, has MakeRequest pack it, and gives the same value to
 * ParseReply, which accepts only a reply that echoes it. TimeExchange runs that blocking call on a
 * worker; the result and reason are stored under a mutex and the atomic flag is set afterwards, so
 * a caller polls the flag first and reads the result second.
 */
#include "game/services/NtpClient.h"

#include <chrono>
#include <cstring>
#include <system_error>

#include "core/system/Task.h"
#include "engine/os/Crypto.h"

namespace Zv {

namespace {

void Say(std::string* reason, std::string text) {
    if (reason) *reason = std::move(text);
}

std::uint64_t ReadBigEndian64(const std::uint8_t* bytes) {
    return (static_cast<std::uint64_t>(NtpClient::ReadBigEndian32(bytes)) << 32) |
           NtpClient::ReadBigEndian32(bytes + 4);
}

}  // namespace

std::uint32_t NtpClient::ReadBigEndian32(const std::uint8_t* bytes) {
    return (static_cast<std::uint32_t>(bytes[0]) << 24) | (static_cast<std::uint32_t>(bytes[1]) << 16) |
           (static_cast<std::uint32_t>(bytes[2]) << 8) | static_cast<std::uint32_t>(bytes[3]);
}

std::array<std::uint8_t, NtpClient::kPacketSize> NtpClient::MakeRequest(std::uint64_t transmitTimestamp) {
    std::array<std::uint8_t, kPacketSize> packet{};
    packet[0] = 0x1B;
    // Highest byte first: i = 0 shifts by 56 into byte 40, i = 7 shifts by 0 into byte 47.
    for (int i = 0; i < 8; ++i) {
        packet[static_cast<std::size_t>(40 + i)] = static_cast<std::uint8_t>(transmitTimestamp >> (56 - 8 * i));
    }
    return packet;
}

std::optional<std::int64_t> NtpClient::ParseReply(const std::uint8_t* data, std::size_t size,
                                                  std::uint64_t expectedOriginate, std::string* reason) {
    // Must come before the field reads, which reach up to byte 47.
    if (!data || size < kPacketSize) {
        Say(reason, "short reply (" + std::to_string(size) + " bytes)");
        return std::nullopt;
    }
    // The first byte packs leap (2 bits), version (3) and mode (3): 0x24 gives leap 0, version 4,
    // mode 4. The version is not checked.
    const int leap = data[0] >> 6;
    const int mode = data[0] & 0x07;
    const int stratum = data[1];
    if (mode != 4) {
        Say(reason, "not a server reply (mode " + std::to_string(mode) + ")");
        return std::nullopt;
    }
    if (leap == 3) {
        Say(reason, "server clock not synchronised");
        return std::nullopt;
    }
    if (stratum < 1 || stratum > 15) {
        Say(reason, "bad stratum " + std::to_string(stratum));
        return std::nullopt;
    }
    if (ReadBigEndian64(data + 24) != expectedOriginate) {
        Say(reason, "originate timestamp does not match the request");
        return std::nullopt;
    }
    const std::uint64_t seconds = ReadBigEndian32(data + 40);
    const std::uint64_t fraction = ReadBigEndian32(data + 44);
    if (seconds == 0 && fraction == 0) {
        Say(reason, "empty transmit timestamp");
        return std::nullopt;
    }
    // Milliseconds since 1900, all in 64 bits: seconds * 1000 + fraction * 1000 / 2^32.
    const std::uint64_t millis1900 = seconds * 1000u + ((fraction * 1000u) >> 32);
    // For example, seconds 2208988801 with fraction 0x80000000 give 2208988801500, and so 1500
    // here.
    return static_cast<std::int64_t>(millis1900) - kSecondsFrom1900To1970 * 1000;
}

std::optional<std::int64_t> NtpClient::Exchange(const loom::Ipv4Endpoint& address, int timeoutMs, std::string* reason) {
    // A fresh transmit timestamp for each request: the wall clock in NTP format, its low bits made
    // unpredictable so that a forged reply cannot guess them.
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch);
    // Only the part below one second, so the shift by 32 stays within 64 bits; 500000 becomes the
    // fraction 0x80000000.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch - seconds).count();
    std::uint64_t transmit = (static_cast<std::uint64_t>(seconds.count() + kSecondsFrom1900To1970) << 32) |
                             ((static_cast<std::uint64_t>(micros) << 32) / 1000000u);
    std::uint32_t noise = 0;
    const std::string bytes = loom::Crypto::RandomBytes(sizeof noise);
    if (bytes.size() == sizeof noise) std::memcpy(&noise, bytes.data(), sizeof noise);
    // Only the low 24 bits of the fraction change, which moves the sent time by less than 1/256
    // second.
    transmit ^= noise & 0x00FFFFFFu;
    if (transmit == 0) transmit = 1;

    const auto request = MakeRequest(transmit);
    const std::optional<std::vector<std::uint8_t>> reply = loom::Udp::Exchange(address, request, timeoutMs, reason);
    if (!reply) return std::nullopt;
    return ParseReply(reply->data(), reply->size(), transmit, reason);
}

std::int64_t NtpClient::RoundMillisToSeconds(std::int64_t millis) {
    std::int64_t seconds = millis / 1000;
    std::int64_t rest = millis % 1000;
    // Division truncates toward zero, so negatives are moved to the second below: -1500 gives -1
    // and -500, then -2 and 500. Being even, -2 stays; 1500 goes to 2 and 2500 also to 2.
    if (rest < 0) {
        rest += 1000;
        seconds -= 1;
    }
    if (rest > 500 || (rest == 500 && (seconds % 2 != 0))) ++seconds;
    return seconds;
}

std::shared_ptr<TimeExchange> TimeExchange::Start(const loom::Ipv4Endpoint& address, int timeoutMs) {
    std::shared_ptr<TimeExchange> exchange(new TimeExchange());
    try {
        // The captured shared_ptr keeps the object alive until the worker ends, even if the caller
        // drops its own.
        Modules::General::RunOnWorker([exchange, address, timeoutMs] {
            std::string reason;
            const auto millis = NtpClient::Exchange(address, timeoutMs, &reason);
            {
                // Taken only after the network wait, so Millis() and Reason() do not block for the
                // length of the exchange.
                std::lock_guard lock(exchange->mutex_);
                exchange->millis_ = millis;
                exchange->reason_ = std::move(reason);
            }
            // Set after the fields: this release store pairs with the acquire load in Done().
            exchange->done_.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {  // no worker thread could be started
        // The flag is set here too, or a caller polling Done() would wait forever; millis_ stays
        // empty, as for a failed exchange.
        std::lock_guard lock(exchange->mutex_);
        exchange->reason_ = "no thread for the exchange";
        exchange->done_.store(true, std::memory_order_release);
    }
    return exchange;
}

// Also empty while the exchange is running, so check Done() before taking an empty result as
// failure.
std::optional<std::int64_t> TimeExchange::Millis() const {
    std::lock_guard lock(mutex_);
    return millis_;
}

std::string TimeExchange::Reason() const {
    std::lock_guard lock(mutex_);
    return reason_;
}

}  // namespace Zv
