#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace loom {

// An IPv4 address with its port, both in host byte order.
struct Ipv4Endpoint {
    std::uint32_t address = 0;
    std::uint16_t port = 0;

    // A dotted address ("127.0.0.1") with the port; nothing for any other text.
    static std::optional<Ipv4Endpoint> Parse(std::string_view dotted, std::uint16_t port);
    static Ipv4Endpoint Loopback(std::uint16_t port) { return {0x7F000001u, port}; }
    std::string ToString() const;  // "a.b.c.d:port"

    friend bool operator==(const Ipv4Endpoint&, const Ipv4Endpoint&) = default;
};

// One datagram out and one back, over UDP.
class Udp {
public:
    // The limits of an exchange's wait: a limit below the first is taken as the first (a socket told
    // to wait 0 ms would wait for ever), one above the second as the second.
    static constexpr int kMinTimeoutMs = 1;
    static constexpr int kMaxTimeoutMs = 10000;
    // The longest reply kept; the rest of a longer datagram is dropped.
    static constexpr std::size_t kMaxReplySize = 512;

    // Sends `request` to `to` and waits at most `timeoutMs` for one reply. The socket is connected, so
    // only datagrams from that address are received, and it is closed on every path. Nothing on any
    // failure, and `reason` (when given) says why ("receive time-out" when nothing came in time).
    static std::optional<std::vector<std::uint8_t>> Exchange(const Ipv4Endpoint& to, std::span<const std::uint8_t> request,
                                                             int timeoutMs, std::string* reason = nullptr);
};

// A host-name lookup (IPv4) running on a thread of its own; poll Done() from the main thread. A dotted
// address is answered at once, without a thread. Dropping the last reference while it runs is safe.
class HostLookup {
public:
    static std::shared_ptr<HostLookup> Start(const std::string& host, std::uint16_t port);

    bool Done() const { return done_.load(std::memory_order_acquire); }
    // The first address of the host's address list, once Done(); nothing when the lookup failed.
    std::optional<Ipv4Endpoint> Address() const;
    const std::string& Host() const { return host_; }

private:
    explicit HostLookup(std::string host) : host_(std::move(host)) {}
    void Run(std::uint16_t port);

    std::string host_;
    mutable std::mutex mutex_;
    std::optional<Ipv4Endpoint> address_;
    std::atomic<bool> done_{false};
};

}  // namespace loom
