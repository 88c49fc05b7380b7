/*
 * Drives the repeaters and the network waiter around real loopback requests, while a manual clock
 * stands in for their waits, so a delay can be checked to the millisecond. A test sends, pumps
 * until the send is waiting on the clock, steps to one millisecond before the expected wait and
 * then over it, and reads the server's request count to see when the next send went out. The
 * server's counters and the log run on within a test, so looped cases compare against a starting
 * count or clear the log. The reachability source and the transport limits are global and are put
 * back before a test ends.
 */
#include "platform/http/HttpExtensions.h"
#include "platform/http/ReachabilityHandlerSource.h"
#include "platform/http/Repeaters.h"
#include "tests/platform/http/HttpTestFixture.h"

using namespace Http;
using Modules::General::CancellationTokenSource;
using Reply = loom::testing::LoopbackHttpServer::Reply;

namespace {

using RepeaterTest = HttpFixture;

// Lets real replies arrive until the repeater waits on the clock (or the send ends).
template <class T>
void PumpUntilWaiting(const Modules::General::Task<T>& task, Modules::General::ManualClock& clock) {
    // Advancing the clock before the wait is registered would make the wait start from the later
    // time and spoil the exact checks. A failed ASSERT here leaves only this helper; the calling
    // test goes on.
    ASSERT_TRUE(loom::testing::PumpUntil([&] { return task.IsCompleted() || clock.Pending() > 0; }));
}

// One retry is the limit: 500, 500 gives two sends and hands back the second 500, and 404, 404,
// 200 stops at the second 404 without reaching the 200.
TEST_F(RepeaterTest, UniformRetriesErrorsOnceASecondApart) {
    struct Case {
        std::vector<int> codes;
        int answer;
        std::size_t sends;
    };
    const Case cases[] = {{{500, 500}, 500, 2}, {{503, 200}, 200, 2}, {{404, 404, 200}, 404, 2}};
    for (const auto& c : cases) {
        log.Clear();
        std::vector<Reply> replies;
        for (int code : c.codes) replies.push_back({code, "r"});
        server.RespondSequence("/u", replies);
        // The count is kept per path for the whole test, so each case measures from here.
        const std::size_t before = server.Count("/u");
        auto task = UniformRepeaterExtensions::AddUniformRepeater(client->Get("/u"))->SendAsync({});
        PumpUntilWaiting(task, clock);
        EXPECT_EQ(server.Count("/u") - before, 1u);
        // 999 ms must not send anything; the next millisecond completes the 1000 ms wait.
        clock.AdvanceMilliseconds(999);
        EXPECT_EQ(server.Count("/u") - before, 1u);
        clock.AdvanceMilliseconds(1);
        auto response = Await(task);
        EXPECT_EQ(response->ResponseCode(), c.answer);
        EXPECT_EQ(server.Count("/u") - before, c.sends);
        EXPECT_EQ(log.Count(loom::LogLevel::Info, "[BaseRepeater] Retry to perform operation in 1000 milliseconds."), 1u);
    }
}

// The wait grows by 1000 ms a retry: 1000, then 2000. A cap of 0 means no cap, and a cap of 1500
// shortens the second wait from 2000 to 1500. Two waits make three sends in both cases.
TEST_F(RepeaterTest, IncrementalWaitsLongerEachTimeUpToItsCap) {
    struct Case {
        std::int64_t cap;
        std::vector<std::int64_t> waits;
    };
    for (const Case& c : {Case{0, {1000, 2000}}, Case{1500, {1000, 1500}}}) {
        server.Respond("/i", 500, "no");
        const std::size_t before = server.Count("/i");
        auto repeater = IncrementalRepeaterExtensions::SetMaxDelay(
            IncrementalRepeaterExtensions::AddIncrementalRepeater(client->Get("/i")), c.cap);
        auto task = repeater->SendAsync({});
        for (std::size_t i = 0; i < c.waits.size(); ++i) {
            PumpUntilWaiting(task, clock);
            clock.AdvanceMilliseconds(c.waits[i] - 1);
            EXPECT_EQ(server.Count("/i") - before, i + 1) << "wait " << i << " ended early";
            clock.AdvanceMilliseconds(1);
            if (i + 1 < c.waits.size()) {
                // The retry travels over a real socket, so the test waits for it to arrive. For i
                // = 0 that is request before + 2; after the last wait, Await covers the final send
                // instead.
                ASSERT_TRUE(server.WaitForCount("/i", before + i + 2));
            }
        }
        EXPECT_EQ(Await(task)->ResponseCode(), 500);
        EXPECT_EQ(server.Count("/i") - before, 3u);
    }
}

// A retry needs a reply of 400 or more. A 304, a stalled request that ends with a code below 400,
// and a send that faults each finish without one.
TEST_F(RepeaterTest, CodesBelow400AndFailedSendsAreNotRetried) {
    loom::WebTransportLimits limits;
    // The stall runs out in real time, since nothing here advances the manual clock. For the same
    // reason an unwanted retry would show up as an Await that does not finish.
    limits.stallTimeoutMs = 500;
    // The limits are shared by all requests of the process, so they are saved here and restored
    // after the loop.
    const auto saved = loom::WebRequest::Limits();
    loom::WebRequest::SetLimits(limits);
    server.Respond("/304", 304);
    server.Stall("/zero");
    for (const char* path : {"/304", "/zero"}) {
        auto response = Await(UniformRepeaterExtensions::AddUniformRepeater(client->Get(path))->SendAsync({}));
        EXPECT_EQ(server.Count(path), 1u) << path;
        EXPECT_LT(response->ResponseCode(), 400);
    }
    loom::WebRequest::SetLimits(saved);
    (*client->Headers())["Bad"] = "a\nb";  // the wrapped send fails with an error
    auto failing = UniformRepeaterExtensions::AddUniformRepeater(client->Get("/304"))->SendAsync({});
    // The error is already in the task when SendAsync returns, and no wait is left on the clock
    // for a retry.
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_EQ(clock.Pending(), 0u);
}

TEST_F(RepeaterTest, EndlessRepeaterSendsUntilCancelledAndRefusesATokenThatCannot) {
    server.Respond("/x", 500, "no");
    auto repeater = UniformRepeaterExtensions::MakeInfinity(UniformRepeaterExtensions::AddUniformRepeater(client->Get("/x")));
    // A default token can never be cancelled, so an endless send with it could never stop; it is
    // refused before a request leaves.
    EXPECT_TRUE(repeater->SendAsync({}).IsFaulted());
    EXPECT_EQ(server.Count("/x"), 0u);

    CancellationTokenSource source;
    auto task = repeater->SendAsync(source.Token());
    // Pass i sees i requests, lets one second go by and waits for request i + 1, so five have
    // arrived after the loop.
    for (std::size_t i = 1; i <= 4; ++i) {
        PumpUntilWaiting(task, clock);
        EXPECT_EQ(server.Count("/x"), i);
        clock.AdvanceMilliseconds(1000);
        ASSERT_TRUE(server.WaitForCount("/x", i + 1));
    }
    // The fifth reply has to come in first, so that the cancel reaches the repeater during its
    // wait.
    PumpUntilWaiting(task, clock);
    source.Cancel();
    EXPECT_TRUE(loom::testing::PumpUntilDone(task));
    EXPECT_TRUE(task.IsCanceled());
}

TEST_F(RepeaterTest, WaiterHoldsTheSendUntilTheNetworkIsBack) {
    // Unlike the fixture's flag, this one starts with the network down.
    struct Flag : IInternetReachabilitySource {
        bool up = false;
        bool IsInternetReachable() const override { return up; }
    };
    auto flag = std::make_shared<Flag>();
    SetInternetReachabilitySource(flag);
    server.Respond("/w", 200, "w");
    auto waiter = InternetReachabilityWaiterExtensions::AddInternetReachabilityWaiter(client->Get("/w"));

    CancellationTokenSource source;
    // Cancelling during the wait ends the task as canceled inside Cancel, with no pumping.
    auto canceled = waiter->SendAsync(source.Token());
    clock.AdvanceMilliseconds(3000);
    source.Cancel();
    EXPECT_TRUE(canceled.IsCanceled());

    // The waiter looks once a second. The looks up to 2000 ms find no network, the flag turns at
    // 2000, and the request leaves only at the look at 3000.
    auto task = waiter->SendAsync({});
    clock.AdvanceMilliseconds(2000);
    EXPECT_EQ(server.Count("/w"), 0u);
    flag->up = true;
    clock.AdvanceMilliseconds(999);
    EXPECT_EQ(server.Count("/w"), 0u);
    clock.AdvanceMilliseconds(1);
    EXPECT_EQ(Await(task)->ResponseCode(), 200);
    EXPECT_EQ(server.Count("/w"), 1u);
    SetInternetReachabilitySource(nullptr);
}

TEST_F(RepeaterTest, WaiterFollowsThePlatformHandlerOnceBound) {
    // It reports no network itself, so the change to WiFi below can only come from
    // SetNetworkStatus.
    struct Silent : Modules::Networking::Reachability {
        using Reachability::Reachability;
        Modules::Networking::NetworkStatus GetNetworkStatus() override {
            return Modules::Networking::NetworkStatus::NotReachable;
        }
    };
    Modules::Networking::ReachabilityHandler handler(
        [](Modules::Networking::Reachability::Setter setter) { return std::make_unique<Silent>(std::move(setter)); });
    SetInternetReachabilitySource(std::make_shared<ReachabilityHandlerSource>(handler));
    server.Respond("/h", 200, "h");
    auto task = InternetReachabilityWaiterExtensions::AddInternetReachabilityWaiter(client->Get("/h"))->SendAsync({});
    handler.SetNetworkStatus(Modules::Networking::NetworkStatus::NotReachable);
    clock.AdvanceMilliseconds(1000);
    EXPECT_EQ(server.Count("/h"), 0u);
    handler.SetNetworkStatus(Modules::Networking::NetworkStatus::ReachableViaWiFi);
    clock.AdvanceMilliseconds(1000);
    EXPECT_EQ(Await(task)->ResponseCode(), 200);
    // The handler is a local of this test, so the global source built on it is unbound before the
    // handler goes away.
    SetInternetReachabilitySource(nullptr);
}

TEST_F(RepeaterTest, DelayWithoutExceptionEndsQuietlyOnCancel) {
    CancellationTokenSource source;
    auto task = TaskExtensions::DelayWithoutException(5000, source.Token());
    clock.AdvanceMilliseconds(10);
    source.Cancel();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    // With a token that is already cancelled the delay is over at once, and the clock need not
    // move.
    EXPECT_TRUE(TaskExtensions::DelayWithoutException(5000, source.Token()).IsCompletedSuccessfully());

    std::vector<int> calls;
    // Posting only queues the call, even from the main thread; it runs at the next Drain.
    TaskExtensions::PostToMainThread<int>([&calls](int v) { calls.push_back(v); }, 7);
    EXPECT_TRUE(calls.empty());
    loom::MainThreadQueue::Shared().Drain();
    EXPECT_EQ(calls, std::vector<int>{7});
}

}  // namespace
