#include "game/services/NtpClient.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

namespace Zv {

namespace {

void Say(std::string* reason, std::string text) {
    if (reason) *reason = std::move(text);
}

std::uint64_t ReadBigEndian64(const std::uint8_t* bytes) {
    return (static_cast<std::uint64_t>(NtpClient::ReadBigEndian32(bytes)) << 32) |
           NtpClient::ReadBigEndian32(bytes + 4);
}

// Closes the socket on every path.
struct SocketGuard {
    int fd;
    ~SocketGuard() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::uint32_t NtpClient::ReadBigEndian32(const std::uint8_t* bytes) {
    return (static_cast<std::uint32_t>(bytes[0]) << 24) | (static_cast<std::uint32_t>(bytes[1]) << 16) |
           (static_cast<std::uint32_t>(bytes[2]) << 8) | static_cast<std::uint32_t>(bytes[3]);
}

std::array<std::uint8_t, NtpClient::kPacketSize> NtpClient::MakeRequest(std::uint64_t transmitTimestamp) {
    std::array<std::uint8_t, kPacketSize> packet{};
    packet[0] = 0x1B;
    for (int i = 0; i < 8; ++i) {
        packet[static_cast<std::size_t>(40 + i)] = static_cast<std::uint8_t>(transmitTimestamp >> (56 - 8 * i));
    }
    return packet;
}

std::optional<std::int64_t> NtpClient::ParseReply(const std::uint8_t* data, std::size_t size,
                                                  std::uint64_t expectedOriginate, std::string* reason) {
    if (!data || size < kPacketSize) {
        Say(reason, "short reply (" + std::to_string(size) + " bytes)");
        return std::nullopt;
    }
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
    return static_cast<std::int64_t>(millis1900) - kSecondsFrom1900To1970 * 1000;
}

std::optional<std::int64_t> NtpClient::Exchange(const sockaddr_in& address, int timeoutMs, std::string* reason) {
    SocketGuard socket{::socket(AF_INET, SOCK_DGRAM, 0)};
    if (socket.fd < 0) {
        Say(reason, std::string("socket: ") + std::strerror(errno));
        return std::nullopt;
    }
    if (::connect(socket.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        Say(reason, std::string("connect: ") + std::strerror(errno));
        return std::nullopt;
    }
    timeoutMs = std::clamp(timeoutMs, kMinTimeoutMs, kMaxTimeoutMs);
    timeval timeout{};
    timeout.tv_sec = timeoutMs / 1000;
    timeout.tv_usec = static_cast<suseconds_t>((timeoutMs % 1000) * 1000);
    if (::setsockopt(socket.fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) != 0) {
        Say(reason, std::string("setsockopt: ") + std::strerror(errno));
        return std::nullopt;
    }

    // A fresh transmit timestamp for each request: the wall clock in NTP format, its low bits made
    // unpredictable so that a forged reply cannot guess them.
    timeval now{};
    ::gettimeofday(&now, nullptr);
    std::uint64_t transmit = (static_cast<std::uint64_t>(now.tv_sec + kSecondsFrom1900To1970) << 32) |
                             ((static_cast<std::uint64_t>(now.tv_usec) << 32) / 1000000u);
    std::uint32_t noise = 0;
    if (FILE* urandom = std::fopen("/dev/urandom", "rb")) {
        if (std::fread(&noise, sizeof noise, 1, urandom) != 1) noise = 0;
        std::fclose(urandom);
    }
    transmit ^= noise & 0x00FFFFFFu;
    if (transmit == 0) transmit = 1;

    const auto request = MakeRequest(transmit);
    const ssize_t sent = ::send(socket.fd, request.data(), request.size(), 0);
    if (sent != static_cast<ssize_t>(request.size())) {
        Say(reason, std::string("send: ") + std::strerror(errno));
        return std::nullopt;
    }
    std::array<std::uint8_t, 512> reply{};
    ssize_t received = -1;
    do {
        received = ::recv(socket.fd, reply.data(), reply.size(), 0);
    } while (received < 0 && errno == EINTR);
    if (received < 0) {
        Say(reason, errno == EAGAIN || errno == EWOULDBLOCK ? std::string("receive time-out")
                                                            : std::string("recv: ") + std::strerror(errno));
        return std::nullopt;
    }
    return ParseReply(reply.data(), static_cast<std::size_t>(received), transmit, reason);
}

std::int64_t NtpClient::RoundMillisToSeconds(std::int64_t millis) {
    std::int64_t seconds = millis / 1000;
    std::int64_t rest = millis % 1000;
    if (rest < 0) {
        rest += 1000;
        seconds -= 1;
    }
    if (rest > 500 || (rest == 500 && (seconds % 2 != 0))) ++seconds;
    return seconds;
}

std::shared_ptr<TimeExchange> TimeExchange::Start(const sockaddr_in& address, int timeoutMs) {
    std::shared_ptr<TimeExchange> exchange(new TimeExchange());
    try {
        std::thread([exchange, address, timeoutMs] {
            std::string reason;
            const auto millis = NtpClient::Exchange(address, timeoutMs, &reason);
            {
                std::lock_guard lock(exchange->mutex_);
                exchange->millis_ = millis;
                exchange->reason_ = std::move(reason);
            }
            exchange->done_.store(true, std::memory_order_release);
        }).detach();
    } catch (const std::system_error&) {
        std::lock_guard lock(exchange->mutex_);
        exchange->reason_ = "no thread for the exchange";
        exchange->done_.store(true, std::memory_order_release);
    }
    return exchange;
}

std::optional<std::int64_t> TimeExchange::Millis() const {
    std::lock_guard lock(mutex_);
    return millis_;
}

std::string TimeExchange::Reason() const {
    std::lock_guard lock(mutex_);
    return reason_;
}

std::shared_ptr<HostLookup> HostLookup::Start(const std::string& host, std::uint16_t port) {
    std::shared_ptr<HostLookup> lookup(new HostLookup(host));
    if (host.empty()) {
        lookup->done_.store(true, std::memory_order_release);
        return lookup;
    }
    // A dotted address needs no name server: answered at once, without a thread.
    in_addr numeric{};
    if (::inet_pton(AF_INET, host.c_str(), &numeric) == 1) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr = numeric;
        address.sin_port = htons(port);
        lookup->address_ = address;
        lookup->done_.store(true, std::memory_order_release);
        return lookup;
    }
    try {
        std::thread([lookup, port] { lookup->Run(port); }).detach();
    } catch (const std::system_error&) {
        lookup->done_.store(true, std::memory_order_release);  // no thread: counts as a failed lookup
    }
    return lookup;
}

void HostLookup::Run(std::uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* result = nullptr;
    std::optional<sockaddr_in> found;
    if (::getaddrinfo(host_.c_str(), nullptr, &hints, &result) == 0 && result) {
        for (addrinfo* entry = result; entry; entry = entry->ai_next) {
            if (entry->ai_family == AF_INET && entry->ai_addrlen >= sizeof(sockaddr_in)) {
                sockaddr_in address{};
                std::memcpy(&address, entry->ai_addr, sizeof address);
                address.sin_port = htons(port);
                found = address;
                break;
            }
        }
    }
    if (result) ::freeaddrinfo(result);
    {
        std::lock_guard lock(mutex_);
        address_ = found;
    }
    done_.store(true, std::memory_order_release);
}

std::optional<sockaddr_in> HostLookup::Address() const {
    std::lock_guard lock(mutex_);
    return address_;
}

}  // namespace Zv
