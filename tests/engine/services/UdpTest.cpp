#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "engine/os/Udp.h"

namespace {

// A loopback UDP peer on a free port that answers each datagram with its bytes reversed, or stays
// silent.
class LoopbackPeer {
public:
    explicit LoopbackPeer(bool silent) : silent_(silent) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        timeval timeout{0, 20000};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackPeer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    std::uint16_t Port() const { return port_; }

private:
    void Serve() {
        while (!stop_) {
            std::uint8_t in[1024];
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            const ssize_t n = ::recvfrom(fd_, in, sizeof in, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (n <= 0 || silent_) continue;
            std::uint8_t out[1024];
            for (ssize_t i = 0; i < n; ++i) out[i] = in[n - 1 - i];
            ::sendto(fd_, out, static_cast<std::size_t>(n), 0, reinterpret_cast<sockaddr*>(&from), fromLength);
        }
    }

    bool silent_;
    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(Udp, OneDatagramOutAndItsReplyBack) {
    LoopbackPeer peer(false);
    const std::vector<std::uint8_t> request{1, 2, 3, 4, 5};
    std::string reason;
    const auto reply = loom::Udp::Exchange(loom::Ipv4Endpoint::Loopback(peer.Port()), request, 2000, &reason);
    ASSERT_TRUE(reply) << reason;
    EXPECT_EQ(*reply, (std::vector<std::uint8_t>{5, 4, 3, 2, 1}));
}

TEST(Udp, ASilentPeerEndsInATimeOutEvenWithoutALimit) {
    LoopbackPeer peer(true);
    const std::vector<std::uint8_t> request{7};
    for (int limit : {0, -3, 30}) {
        std::string reason;
        EXPECT_FALSE(loom::Udp::Exchange(loom::Ipv4Endpoint::Loopback(peer.Port()), request, limit, &reason)) << limit;
        EXPECT_EQ(reason, "receive time-out") << limit;
    }
}

TEST(Udp, DottedAddressesAndLookups) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> address;
    };
    const Case cases[] = {{"127.0.0.1", 0x7F000001u}, {"10.1.2.3", 0x0A010203u}, {"256.0.0.1", std::nullopt},
                          {"localhost", std::nullopt}, {"", std::nullopt}, {"1.2.3", std::nullopt}};
    for (const Case& c : cases) {
        const auto parsed = loom::Ipv4Endpoint::Parse(c.text, 123);
        EXPECT_EQ(parsed.has_value(), c.address.has_value()) << c.text;
        if (parsed && c.address) {
            EXPECT_EQ(parsed->address, *c.address) << c.text;
        }
    }
    EXPECT_EQ(loom::Ipv4Endpoint::Loopback(123).ToString(), "127.0.0.1:123");

    // A dotted address is answered at once; an empty name fails at once.
    auto dotted = loom::HostLookup::Start("127.0.0.1", 9);
    ASSERT_TRUE(dotted->Done());
    EXPECT_EQ(dotted->Address(), loom::Ipv4Endpoint::Loopback(9));
    auto empty = loom::HostLookup::Start("", 9);
    ASSERT_TRUE(empty->Done());
    EXPECT_FALSE(empty->Address());
}

}  // namespace
