#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

// A UDP peer on 127.0.0.1 (a free port) that hands every datagram it receives to `answer` on a thread
// of its own and sends back what the answer gives (nothing: stays silent). Stopped and closed with
// the object.
class LoopbackUdpPeer {
public:
    using Answer = std::function<std::optional<std::vector<std::uint8_t>>(std::span<const std::uint8_t> datagram)>;

    explicit LoopbackUdpPeer(Answer answer) : answer_(std::move(answer)) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        timeval timeout{0, 20000};  // the serving loop looks at the stop flag this often
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackUdpPeer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    LoopbackUdpPeer(const LoopbackUdpPeer&) = delete;
    LoopbackUdpPeer& operator=(const LoopbackUdpPeer&) = delete;

    std::uint16_t Port() const { return port_; }

private:
    void Serve() {
        while (!stop_) {
            std::uint8_t in[1024];
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            const ssize_t n = ::recvfrom(fd_, in, sizeof in, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (n < 0) continue;
            const auto reply = answer_(std::span<const std::uint8_t>(in, static_cast<std::size_t>(n)));
            if (reply) ::sendto(fd_, reply->data(), reply->size(), 0, reinterpret_cast<sockaddr*>(&from), fromLength);
        }
    }

    Answer answer_;
    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace testsupport
