/*
 * Checks the game's corrected clock and the NTP exchange behind it. Initialize reads the settings,
 * asks the listed servers one after another on a separate thread, and the clock becomes ready
 * during a later frame with the offset found, or zero. Timestamp resets made earlier are queued
 * and stored at that moment. FakeNtpServer plays the servers over loopback UDP, so these tests
 * wait in real time while the device clock stands still under nowMillis_.
 */
#include "game/services/TimeManager.h"

#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/prefs/PreferenceStorage.h"
#include "engine/prefs/SecurePreferences.h"
#include "engine/runtime/TestDriver.h"
#include "game/services/NtpClient.h"
#include "game/services/RSettings.h"
#include "tests/support/LoopbackUdpPeer.h"
#include "engine/runtime/Engine.h"

namespace {

using Zv::NtpClient;
using Zv::TimeManager;
using namespace std::chrono;

// The device's time in Unix seconds; the servers' times and the offsets are written relative to
// it.
constexpr int kDeviceNow = 1'700'000'000;

// What the responder does with one request.
enum class Reply { Good, Short, WrongOriginate, ClientMode, BadStratum, Silent };

// An NTP responder on 127.0.0.1 (a free port) answering each request with the next behaviour of its
// script (the last one repeats).
class FakeNtpServer {
public:
    // The script needs at least one entry, since Answer reads its front without checking. The peer
    // is constructed last, when the script its callback uses is in place.
    explicit FakeNtpServer(std::deque<Reply> script, std::int64_t serverUnixMillis)
        : script_(std::move(script)), serverMillis_(serverUnixMillis),
          peer_([this](std::span<const std::uint8_t> in) { return Answer(in); }) {}

    std::uint16_t Port() const { return peer_.Port(); }
    int Requests() const { return requests_.load(); }
    int BadRequests() const { return badRequests_.load(); }

private:
    // Runs on the peer's thread while the test reads the counters, so these are atomic and the
    // script is behind the mutex.
    std::optional<std::vector<std::uint8_t>> Answer(std::span<const std::uint8_t> in) {
        ++requests_;
        // A client request has 48 bytes and begins with 0x1B: leap 0, version 3, mode 3. The size
        // is tested first, so an empty packet is never indexed.
        if (in.size() != 48 || in[0] != 0x1B) ++badRequests_;
        Reply reply;
        {
            std::lock_guard lock(mutex_);
            reply = script_.front();
            // The last entry stays, so it answers any further requests.
            if (script_.size() > 1) script_.pop_front();
        }
        // The request is already counted, so a silent server still shows up in Requests(). A short
        // one must stop here because the copy below reads its bytes 40 to 47.
        if (reply == Reply::Silent || in.size() < 48) return std::nullopt;
        std::vector<std::uint8_t> out(48, 0);
        out[0] = reply == Reply::ClientMode ? 0x1B : 0x1C;  // version 3, mode 4
        // Stratum 0 marks a server without a usable time source; 2 is an ordinary one.
        out[1] = reply == Reply::BadStratum ? 0 : 2;
        std::memcpy(out.data() + 24, in.data() + 40, 8);  // originate = the client's transmit
        // Byte 31 is the last of the originate field, so one flipped bit makes the echo differ
        // from what the client sent.
        if (reply == Reply::WrongOriginate) out[31] ^= 0x01;
        const std::uint64_t millis1900 =
            static_cast<std::uint64_t>(serverMillis_ + NtpClient::kSecondsFrom1900To1970 * 1000);
        const std::uint64_t seconds = millis1900 / 1000;
        // The fraction counts units of 1/2^32 second. The division rounds down, so 1 ms would
        // become 4294967 and read back as just under 1 ms; adding one prevents losing a
        // millisecond. 250 ms gives 1073741825.
        const std::uint64_t fraction = ((millis1900 % 1000) << 32) / 1000 + 1;
        // Network order, highest byte first: seconds in bytes 40 to 43, fraction in 44 to 47.
        for (int i = 0; i < 4; ++i) {
            out[static_cast<std::size_t>(40 + i)] = static_cast<std::uint8_t>(seconds >> (24 - 8 * i));
            out[static_cast<std::size_t>(44 + i)] = static_cast<std::uint8_t>(fraction >> (24 - 8 * i));
        }
        // Cuts off the transmit timestamp, the field the time is taken from.
        if (reply == Reply::Short) out.resize(40);
        return out;
    }

    std::mutex mutex_;
    std::deque<Reply> script_;
    std::int64_t serverMillis_;
    std::atomic<int> requests_{0};
    std::atomic<int> badRequests_{0};
    testsupport::LoopbackUdpPeer peer_;  // last: its thread stops before the script goes
};

class TimeManagerTest : public ::testing::Test {
protected:
    TimeManagerTest() {
        // Stored timestamps, settings and the static clock are cleared before Instance() is
        // called, so each test starts with a clock that is not ready and has no keys.
        loom::PreferenceStorage::Shared().Reload();
        RSettings::ResetForTesting();
        TimeManager::ResetForTesting();
        TimeManager::ResetDefaultsRegisteredForTesting();
        clock_ = TimeManager::Instance();
        loom::Engine::Current().SetWallClock([this] { return system_clock::time_point(milliseconds(nowMillis_)); });
        // Kept in a member because the destructor has to remove the same handler it added here.
        updated_ = [this](TimeManager*) { ++raised_; };
        TimeManager::OnTimeManagerUpdated += updated_;
    }
    ~TimeManagerTest() override {
        TimeManager::OnTimeManagerUpdated -= updated_;
        driver_.GetEngine().Shutdown();
        TimeManager::ResetForTesting();
        TimeManager::ResetDefaultsRegisteredForTesting();
        RSettings::ResetForTesting();
        loom::PreferenceStorage::Shared().Reload();
    }

    void Servers(const std::string& list) {
        RSettings::SetRemoteValuesForTesting({{"UseServerTime", 1}, {"NtpServersA", list}});
    }
    // Starts the clock against `server` and runs frames until it is ready.
    void StartAgainst(FakeNtpServer& server) {
        // The port has to be set first, because Initialize starts the exchange.
        clock_->SetNtpPort(server.Port());
        clock_->Initialize();
        // A failing ASSERT leaves only this helper; the calling test goes on to its own checks.
        ASSERT_TRUE(RunUntilReal([this] { return clock_->IsReady(); }));
    }
    // Runs frames, a millisecond apart, until `done` or five seconds have passed: the exchanges run
    // on threads of their own, in real time.
    template <class Pred>
    bool RunUntilReal(Pred&& done) {
        // Measures real time with the steady clock, as the engine's wall clock moves only through
        // SetNow.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            driver_.GetEngine().RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Widened before multiplying: 1'700'000'000 * 1000 does not fit an int.
    void SetNow(int seconds) { nowMillis_ = static_cast<std::int64_t>(seconds) * 1000; }

    loom::LogCapture log_;
    loom::ScopedDataFolder folder_;
    loom::TestDriver driver_;
    TimeManager* clock_ = nullptr;
    std::int64_t nowMillis_ = static_cast<std::int64_t>(kDeviceNow) * 1000;
    int raised_ = 0;
    Modules::General::Event<void(TimeManager*)>::Handler updated_;
};

TEST_F(TimeManagerTest, ResetsQueueUntilReadyAndElapsedReadsMinusOne) {
    clock_->ResetTimeStampForKey("A");
    clock_->ResetTimeStampForKey("A");
    // A queued reset is not visible as a key yet, and until the clock is ready the fire time is
    // the whole interval.
    EXPECT_FALSE(clock_->HasKey("A"));
    EXPECT_EQ(clock_->ElapsedTimeForKey("A"), -1);
    EXPECT_EQ(clock_->FireTimeWithTimeInterval(600, "A"), 600);

    clock_->InitTimeManagerWithServerTimeValue(kDeviceNow + 100, -1);
    EXPECT_TRUE(clock_->IsReady());
    EXPECT_EQ(raised_, 1);
    EXPECT_EQ(clock_->ServerTimeDelta(), 100);
    // The queued reset is stored in corrected time, 100 seconds ahead of the device, while the
    // next key keeps the plain device time.
    EXPECT_EQ(loom::SecurePreferences::GetInt("zv.tm.ktsA"), kDeviceNow + 100);
    EXPECT_EQ(loom::SecurePreferences::GetInt("zv.tm.kdt"), kDeviceNow);
    EXPECT_EQ(clock_->ElapsedTimeForKey("A"), 0);

    clock_->InitTimeManagerWithServerTimeValue(kDeviceNow + 999, -1);  // ready once per run
    EXPECT_EQ(clock_->ServerTimeDelta(), 100);
    EXPECT_EQ(raised_, 1);
}

TEST_F(TimeManagerTest, ElapsedAndSecondsLeftOnTheCorrectedClock) {
    clock_->InitTimeManagerWithServerTimeValue(kDeviceNow + 40, -1);
    EXPECT_EQ(clock_->CurrentTime(), kDeviceNow + 40);
    EXPECT_EQ(clock_->CurrentDay(), (kDeviceNow + 40) / 86400);

    // A name never reset reads the device time (without the offset): the period has long passed.
    EXPECT_EQ(clock_->ElapsedTimeForKey("Never"), kDeviceNow);
    // The elapsed time is far beyond one day, and the remaining time does not go below 0.
    EXPECT_EQ(clock_->FireTimeWithTimeInterval(86400, "Never"), 0);

    clock_->ResetTimeStampForKey("Cook");
    SetNow(kDeviceNow + 30);
    EXPECT_EQ(clock_->ElapsedTimeForKey("Cook"), 30);
    // 30 of the 100 seconds have passed, which leaves 70; an interval of exactly 30 is due at
    // once.
    EXPECT_EQ(clock_->FireTimeWithTimeInterval(100, "Cook"), 70);
    EXPECT_EQ(clock_->FireTimeWithTimeInterval(30, "Cook"), 0);

    clock_->ShiftTimestampForKey(50, "Cook");  // now lies ahead of the clock
    EXPECT_EQ(clock_->ElapsedTimeForKey("Cook"), -20);
    // With the timestamp ahead of the clock the whole interval is returned; subtracting -20 would
    // have given 120.
    EXPECT_EQ(clock_->FireTimeWithTimeInterval(100, "Cook"), 100);
    // Shifting an unknown key must not create it.
    clock_->ShiftTimestampForKey(50, "Absent");
    EXPECT_FALSE(clock_->HasKey("Absent"));

    clock_->RemoveKey("Cook");
    EXPECT_FALSE(clock_->HasKey("Cook"));
    EXPECT_EQ(TimeManager::GetKeyForDeviceTimeStamp("Cook"), "zv.tm.ktsCook");
}

TEST_F(TimeManagerTest, HighestDeviceTimeSeenIsTheReference) {
    loom::SecurePreferences::SetInt("zv.tm.kdt", kDeviceNow + 300);  // the device once ran ahead
    clock_->InitTimeManagerWithServerTimeValue(kDeviceNow + 1000, -1);
    // The offset is taken against the highest device time seen: 1000 - 300 gives 700, although the
    // device now shows kDeviceNow. The stored maximum is not lowered either.
    EXPECT_EQ(clock_->ServerTimeDelta(), 700);
    EXPECT_EQ(loom::SecurePreferences::GetInt("zv.tm.kdt"), kDeviceNow + 300);
}

TEST_F(TimeManagerTest, UnixSecondsRoundHalfToEvenAndBytesSwap) {
    struct Case {
        std::int64_t millis;
        int seconds;
    };
    // Exact halves go to the even neighbour: 500 ms gives 0, 1500 gives 2 and -1500 gives -2.
    // Beside the half the nearer second wins, so 2499 gives 2 and 2501 gives 3.
    for (const Case& c : {Case{500, 0}, Case{1500, 2}, Case{2499, 2}, Case{2501, 3}, Case{-500, 0}, Case{-1500, -2}}) {
        EXPECT_EQ(TimeManager::UnixTimeStamp(system_clock::time_point(milliseconds(c.millis))), c.seconds) << c.millis;
    }
    EXPECT_EQ(TimeManager::SwapEndianness(0x11223344u), 0x44332211u);
    // Only the low 32 bits are swapped; the leading 0xAB is dropped.
    EXPECT_EQ(TimeManager::SwapEndianness(0xAB11223344ull), 0x44332211u);
}

TEST_F(TimeManagerTest, DefaultConfigurationUsesTheDeviceClock) {
    clock_->Initialize();  // no remote file: the switch's default
    EXPECT_TRUE(clock_->IsReady());
    EXPECT_EQ(clock_->ServerTimeDelta(), 0);
    EXPECT_EQ(raised_, 1);
    EXPECT_EQ(RSettings::GetStringsArray("NtpServersA")->size(), 6u);  // the defaults were registered
    EXPECT_EQ(RSettings::GetStringsArray("NtpServersI")->size(), 4u);
}

TEST_F(TimeManagerTest, RemoteSwitchOffSkipsTheNetwork) {
    FakeNtpServer server({Reply::Good}, 0);
    RSettings::SetRemoteValuesForTesting({{"UseServerTime", false}, {"NtpServersA", "127.0.0.1"}});
    clock_->SetNtpPort(server.Port());
    clock_->Initialize();
    EXPECT_TRUE(clock_->IsReady());
    // Gives a wrongly started exchange some frames to show itself before the requests are counted.
    driver_.RunFrames(3);
    EXPECT_EQ(server.Requests(), 0);
}

TEST_F(TimeManagerTest, GoodReplySetsTheOffset) {
    // The extra 250 ms round down, so the offset is exactly 5000 seconds.
    FakeNtpServer server({Reply::Good}, (static_cast<std::int64_t>(kDeviceNow) + 5000) * 1000 + 250);
    Servers("127.0.0.1");
    StartAgainst(server);
    EXPECT_EQ(clock_->ServerTimeDelta(), 5000);
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(server.BadRequests(), 0);
    EXPECT_EQ(raised_, 1);
}

TEST_F(TimeManagerTest, RepliesAClientMustRefuseMoveOnToTheNextServer) {
    // Four replies that must be refused, each for a different reason, and then a good one. Each
    // refusal uses up one entry of the server list.
    FakeNtpServer server({Reply::Short, Reply::WrongOriginate, Reply::ClientMode, Reply::BadStratum, Reply::Good},
                         (static_cast<std::int64_t>(kDeviceNow) - 60) * 1000);
    Servers("127.0.0.1 127.0.0.1 127.0.0.1 127.0.0.1 127.0.0.1 127.0.0.1");
    StartAgainst(server);
    EXPECT_EQ(clock_->ServerTimeDelta(), -60);
    EXPECT_EQ(server.Requests(), 5);  // done after the fifth; the sixth entry is never tried
}

TEST_F(TimeManagerTest, TimeOutGivesOffsetZero) {
    FakeNtpServer server({Reply::Silent}, 0);
    Servers("127.0.0.1");
    StartAgainst(server);
    EXPECT_EQ(clock_->ServerTimeDelta(), 0);
    // A server that timed out is not asked a second time.
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(TimeManagerTest, FramesGoOnWhileAServerIsSilent) {
    FakeNtpServer server({Reply::Silent}, 0);
    Servers("127.0.0.1");
    clock_->SetNtpPort(server.Port());
    clock_->Initialize();
    ASSERT_TRUE(RunUntilReal([&server] { return server.Requests() == 1; }));
    // The exchange waits out its time-out on its own thread: the frames after the request run
    // while the clock is not ready yet.
    driver_.GetEngine().RunFrame();
    EXPECT_FALSE(clock_->IsReady());
    ASSERT_TRUE(RunUntilReal([this] { return clock_->IsReady(); }));
    EXPECT_EQ(clock_->ServerTimeDelta(), 0);
}

TEST_F(TimeManagerTest, AllServersFailingGivesOffsetZeroAndStoresQueuedResets) {
    // Accepting either reply would give an offset of 9, so the zero below shows that both were
    // refused.
    FakeNtpServer server({Reply::Short, Reply::WrongOriginate}, (static_cast<std::int64_t>(kDeviceNow) + 9) * 1000);
    Servers("127.0.0.1  127.0.0.1");  // an empty entry between the two
    clock_->SetNtpPort(server.Port());
    clock_->Initialize();
    // Made after Initialize but before the clock is ready, so it is queued, and it must be stored
    // even though no server helped.
    clock_->ResetTimeStampForKey("TMDailyQuestSolvedLastTime");
    ASSERT_TRUE(RunUntilReal([this] { return clock_->IsReady(); }));
    EXPECT_EQ(clock_->ServerTimeDelta(), 0);
    // The empty entry is skipped without a request.
    EXPECT_EQ(server.Requests(), 2);
    EXPECT_EQ(clock_->ElapsedTimeForKey("TMDailyQuestSolvedLastTime"), 0);
}

TEST(NtpClientTest, AnExchangeWithoutATimeLimitStillEnds) {
    FakeNtpServer server({Reply::Silent}, 0);
    const loom::Ipv4Endpoint address = loom::Ipv4Endpoint::Loopback(server.Port());
    // Socket time-outs commonly treat zero as waiting forever, so a limit of zero or less must
    // still end with the time-out reason.
    for (int limit : {0, -5}) {
        std::string reason;
        EXPECT_FALSE(NtpClient::Exchange(address, limit, &reason)) << limit;
        EXPECT_EQ(reason, "receive time-out") << limit;
    }
}

TEST(NtpClientTest, ParseReplyChecksWhatAClientMust) {
    // Eight different bytes, so a wrong byte order in reading or writing the field would show.
    const std::uint64_t originate = 0x0102030405060708ull;
    // Builds a fresh valid reply for each use, so one mutation never carries over into the next.
    auto reply = [&] {
        std::array<std::uint8_t, 48> p{};
        p[0] = 0x24;  // leap 0, version 4, mode 4
        p[1] = 1;
        for (int i = 0; i < 8; ++i) p[static_cast<std::size_t>(24 + i)] = static_cast<std::uint8_t>(originate >> (56 - 8 * i));
        // 3900000000 seconds since 1900 and half a second.
        const std::uint32_t seconds = 3900000000u, fraction = 0x80000000u;
        for (int i = 0; i < 4; ++i) {
            p[static_cast<std::size_t>(40 + i)] = static_cast<std::uint8_t>(seconds >> (24 - 8 * i));
            p[static_cast<std::size_t>(44 + i)] = static_cast<std::uint8_t>(fraction >> (24 - 8 * i));
        }
        return p;
    };
    auto good = reply();
    const auto millis = NtpClient::ParseReply(good.data(), good.size(), originate);
    ASSERT_TRUE(millis.has_value());
    EXPECT_EQ(*millis, (3900000000LL - NtpClient::kSecondsFrom1900To1970) * 1000 + 500);
    // The half second is a tie, and 3900000000 - 2208988800 = 1691011200 is even, so rounding half
    // to even stays on it.
    EXPECT_EQ(NtpClient::RoundMillisToSeconds(*millis), 3900000000LL - NtpClient::kSecondsFrom1900To1970);

    EXPECT_FALSE(NtpClient::ParseReply(good.data(), 47, originate));
    EXPECT_FALSE(NtpClient::ParseReply(good.data(), good.size(), originate + 1));
    struct Mutation {
        std::size_t offset;
        std::uint8_t value;
    };
    // In turn: mode 3 (a client's packet), leap 3 (clock not synchronized), stratum 0, and stratum
    // 16, just above the valid range.
    for (const Mutation& m : {Mutation{0, 0x23}, Mutation{0, 0xE4}, Mutation{1, 0}, Mutation{1, 16}}) {
        auto bad = reply();
        bad[m.offset] = m.value;
        EXPECT_FALSE(NtpClient::ParseReply(bad.data(), bad.size(), originate)) << m.offset << " " << int(m.value);
    }
    const auto request = NtpClient::MakeRequest(originate);
    EXPECT_EQ(request[0], 0x1B);
    // The request carries the value in its transmit field at byte 40, high half first; a server
    // echoes it back as originate.
    EXPECT_EQ(NtpClient::ReadBigEndian32(request.data() + 40), 0x01020304u);
}

}  // namespace
