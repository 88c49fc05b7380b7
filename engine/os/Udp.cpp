/*
 * Exchanges single UDP datagrams and resolves host names to IPv4 addresses away from the calling
 * thread. Endpoints stay in host byte order and are swapped only where they meet the socket
 * structures. An exchange is one blocking call on a socket of its own, so calls share no state. A
 * lookup object is shared by its caller and a detached thread: the thread stores the address under
 * the mutex and then raises the done flag, which the caller waits for before reading the address.
 */
#include "engine/os/Udp.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

namespace loom {

namespace {

void Say(std::string* reason, std::string text) {
    if (reason) *reason = std::move(text);
}

// The zeroed structure leaves no stray bytes in its padding. Address 0x7F000001 is laid out as the
// bytes 7F 00 00 01 on any CPU.
sockaddr_in ToSockaddr(const Ipv4Endpoint& endpoint) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(endpoint.address);
    address.sin_port = htons(endpoint.port);
    return address;
}

// Closes the socket on every path.
struct SocketGuard {
    int fd;
    ~SocketGuard() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::optional<Ipv4Endpoint> Ipv4Endpoint::Parse(std::string_view dotted, std::uint16_t port) {
    // inet_pton needs a terminating NUL, which a string_view does not promise.
    const std::string text(dotted);
    in_addr numeric{};
    if (::inet_pton(AF_INET, text.c_str(), &numeric) != 1) return std::nullopt;
    return Ipv4Endpoint{ntohl(numeric.s_addr), port};
}

std::string Ipv4Endpoint::ToString() const {
    // For 0x7F000001 the shifts give 127, 0, 0 and 1, highest byte first.
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF) + ":" + std::to_string(port);
}

std::optional<std::vector<std::uint8_t>> Udp::Exchange(const Ipv4Endpoint& to, std::span<const std::uint8_t> request,
                                                       int timeoutMs, std::string* reason) {
    SocketGuard socket{::socket(AF_INET, SOCK_DGRAM, 0)};
    if (socket.fd < 0) {
        Say(reason, std::string("socket: ") + std::strerror(errno));
        return std::nullopt;
    }
    const sockaddr_in address = ToSockaddr(to);
    // Connecting a UDP socket sends nothing; it fixes the peer, so send needs no address and an
    // unreachable port can surface as a recv error.
    if (::connect(socket.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        Say(reason, std::string("connect: ") + std::strerror(errno));
        return std::nullopt;
    }
    timeoutMs = std::clamp(timeoutMs, kMinTimeoutMs, kMaxTimeoutMs);
    timeval timeout{};
    // 1500 ms becomes 1 s and 500000 us; tv_usec must stay below one million.
    timeout.tv_sec = timeoutMs / 1000;
    timeout.tv_usec = static_cast<suseconds_t>((timeoutMs % 1000) * 1000);
    if (::setsockopt(socket.fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) != 0) {
        Say(reason, std::string("setsockopt: ") + std::strerror(errno));
        return std::nullopt;
    }
    const ssize_t sent = ::send(socket.fd, request.data(), request.size(), 0);
    if (sent != static_cast<ssize_t>(request.size())) {
        Say(reason, std::string("send: ") + std::strerror(errno));
        return std::nullopt;
    }
    std::vector<std::uint8_t> reply(kMaxReplySize);
    ssize_t received = -1;
    do {
        received = ::recv(socket.fd, reply.data(), reply.size(), 0);
    } while (received < 0 && errno == EINTR);
    if (received < 0) {
        // An expired SO_RCVTIMEO shows up as EAGAIN or EWOULDBLOCK.
        Say(reason, errno == EAGAIN || errno == EWOULDBLOCK ? std::string("receive time-out")
                                                            : std::string("recv: ") + std::strerror(errno));
        return std::nullopt;
    }
    // An empty datagram is a valid reply: it gives an empty vector, not nullopt.
    reply.resize(static_cast<std::size_t>(received));
    return reply;
}

std::shared_ptr<HostLookup> HostLookup::Start(const std::string& host, std::uint16_t port) {
    std::shared_ptr<HostLookup> lookup(new HostLookup(host));
    if (host.empty()) {
        lookup->done_.store(true, std::memory_order_release);
        return lookup;
    }
    // A dotted address needs no name server.
    if (std::optional<Ipv4Endpoint> numeric = Ipv4Endpoint::Parse(host, port)) {
        lookup->address_ = *numeric;
        lookup->done_.store(true, std::memory_order_release);
        return lookup;
    }
    try {
        // The thread's own shared_ptr copy keeps the object alive until Run returns, even if the
        // caller has dropped the lookup.
        std::thread([lookup, port] { lookup->Run(port); }).detach();
    } catch (const std::system_error&) {
        lookup->done_.store(true, std::memory_order_release);  // no thread: counts as a failed lookup
    }
    return lookup;
}

void HostLookup::Run(std::uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps getaddrinfo from listing each address once per type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* result = nullptr;
    std::optional<Ipv4Endpoint> found;
    if (::getaddrinfo(host_.c_str(), nullptr, &hints, &result) == 0 && result) {
        for (addrinfo* entry = result; entry; entry = entry->ai_next) {
            if (entry->ai_family == AF_INET && entry->ai_addrlen >= sizeof(sockaddr_in)) {
                sockaddr_in address{};
                std::memcpy(&address, entry->ai_addr, sizeof address);
                found = Ipv4Endpoint{ntohl(address.sin_addr.s_addr), port};
                break;
            }
        }
    }
    if (result) ::freeaddrinfo(result);
    {
        std::lock_guard lock(mutex_);
        address_ = found;
    }
    // Set last: the release store pairs with the acquire load in Done(), so whoever sees true also
    // finds the address stored.
    done_.store(true, std::memory_order_release);
}

std::optional<Ipv4Endpoint> HostLookup::Address() const {
    std::lock_guard lock(mutex_);
    return address_;
}

}  // namespace loom
