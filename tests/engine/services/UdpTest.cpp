/*
 * Checks the sending of one datagram with its reply, the parsing of dotted addresses and the
 * lookup of host names. The exchange tests talk to a peer on the loopback address whose handler
 * either reverses the bytes or gives no answer; the address test needs no peer.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/os/Udp.h"
#include "tests/support/LoopbackUdpPeer.h"

namespace {

// A peer that answers each datagram with its bytes reversed, or stays silent.
std::unique_ptr<testsupport::LoopbackUdpPeer> Peer(bool silent) {
    return std::make_unique<testsupport::LoopbackUdpPeer>(
        [silent](std::span<const std::uint8_t> in) -> std::optional<std::vector<std::uint8_t>> {
            if (silent) return std::nullopt;
            return std::vector<std::uint8_t>(in.rbegin(), in.rend());
        });
}

TEST(Udp, OneDatagramOutAndItsReplyBack) {
    const auto peer = Peer(false);
    const std::vector<std::uint8_t> request{1, 2, 3, 4, 5};
    std::string reason;
    const auto reply = loom::Udp::Exchange(loom::Ipv4Endpoint::Loopback(peer->Port()), request, 2000, &reason);
    ASSERT_TRUE(reply) << reason;
    // The reversed order shows that the bytes came through the peer and are not the request handed
    // back.
    EXPECT_EQ(*reply, (std::vector<std::uint8_t>{5, 4, 3, 2, 1}));
}

TEST(Udp, ASilentPeerEndsInATimeOutEvenWithoutALimit) {
    const auto peer = Peer(true);
    const std::vector<std::uint8_t> request{7};
    // Zero and a negative limit must not mean waiting forever; they end in the same time-out as
    // 30.
    for (int limit : {0, -3, 30}) {
        std::string reason;
        EXPECT_FALSE(loom::Udp::Exchange(loom::Ipv4Endpoint::Loopback(peer->Port()), request, limit, &reason)) << limit;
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
    // Asked right after Start with no wait, so the lookup must already be finished.
    ASSERT_TRUE(dotted->Done());
    EXPECT_EQ(dotted->Address(), loom::Ipv4Endpoint::Loopback(9));
    auto empty = loom::HostLookup::Start("", 9);
    ASSERT_TRUE(empty->Done());
    EXPECT_FALSE(empty->Address());
}

}  // namespace
