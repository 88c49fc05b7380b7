/*
 * Tests how network status travels from a platform source to a ReachabilityHandler and on to its
 * listeners. A handler makes its source through a factory, passes it a setter, and takes the
 * source's answer as its first status; later reports come through the static ReportNetworkStatus.
 * FakeSource gives the test control of that answer and can report while it is still being made.
 * The tests look at repeated and concurrent reports, reports during creation or after the source
 * is gone, the single process-wide handler, and the polling editor source.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/system/Clock.h"
#include "platform/networking/Reachability.h"

namespace {

using namespace Modules::Networking;

// A platform source whose answer the test sets; it may report while it is being made.
class FakeSource final : public Reachability {
public:
    FakeSource(Setter setter, NetworkStatus answer, std::vector<NetworkStatus> reportsDuringCreation = {})
        : Reachability(std::move(setter)), answer_(answer) {
        // The base class already has the setter at this point, so these reports arrive while the
        // handler is still waiting for its source.
        for (NetworkStatus status : reportsDuringCreation) ReportNetworkStatus(status);
    }
    NetworkStatus GetNetworkStatus() override { return answer_; }

private:
    NetworkStatus answer_;
};

// The returned factory copies the answer and the reports, so it can be called after this function
// has returned.
ReachabilityHandler::SourceFactory Fake(NetworkStatus answer, std::vector<NetworkStatus> reports = {}) {
    return [=](Reachability::Setter setter) { return std::make_unique<FakeSource>(std::move(setter), answer, reports); };
}

struct Recorder {
    std::vector<NetworkStatus> seen;
    void Attach(ReachabilityHandler& handler) {
        // The listener captures this, so the recorder must stay in place for as long as the
        // handler may raise the event.
        handler.NetworkReachabilityStatusChanged().Add([this](NetworkStatus status) { seen.push_back(status); });
    }
};

TEST(ReachabilityTest, StartsFromTheSourceAndRaisesOncePerChange) {
    ReachabilityHandler handler(Fake(NetworkStatus::NotReachable));
    Recorder recorder;
    recorder.Attach(handler);
    EXPECT_EQ(handler.GetNetworkStatus(), NetworkStatus::NotReachable);

    Reachability::ReportNetworkStatus(NetworkStatus::ReachableViaWiFi);
    Reachability::ReportNetworkStatus(NetworkStatus::ReachableViaWiFi);
    // Setting the status directly follows the same rule as a report: three times WiFi in a row
    // gives one event.
    handler.SetNetworkStatus(NetworkStatus::ReachableViaWiFi);
    Reachability::ReportNetworkStatus(NetworkStatus::ReachableViaWwan);
    Reachability::ReportNetworkStatus(static_cast<NetworkStatus>(7));  // stored as it comes
    EXPECT_EQ(recorder.seen, (std::vector<NetworkStatus>{NetworkStatus::ReachableViaWiFi, NetworkStatus::ReachableViaWwan,
                                                         static_cast<NetworkStatus>(7)}));
    EXPECT_EQ(handler.GetNetworkStatus(), static_cast<NetworkStatus>(7));
}

TEST(ReachabilityTest, ConcurrentReportsOfOneStatusRaiseOnce) {
    ReachabilityHandler handler(Fake(NetworkStatus::NotReachable));
    // Atomic because the event can be raised on the reporting threads.
    std::atomic<int> raised{0};
    handler.NetworkReachabilityStatusChanged().Add([&](NetworkStatus) { ++raised; });
    std::vector<std::thread> plugins;
    for (int i = 0; i < 8; ++i) plugins.emplace_back([] { Reachability::ReportNetworkStatus(NetworkStatus::ReachableViaWiFi); });
    for (auto& t : plugins) t.join();
    // Comparing with the old status and storing the new one must be a single step. Otherwise two
    // threads could both see NotReachable and both raise the event.
    EXPECT_EQ(raised.load(), 1);
}

TEST(ReachabilityTest, AReportDuringCreationReachesTheHandlerBeingMade) {
    ReachabilityHandler handler(Fake(NetworkStatus::ReachableViaWwan, {NetworkStatus::ReachableViaWiFi}));
    // The answer read after the source was made wins, as the first status.
    EXPECT_EQ(handler.GetNetworkStatus(), NetworkStatus::ReachableViaWwan);
}

TEST(ReachabilityTest, AGoneSourceNoLongerReceivesReports) {
    auto handler = std::make_unique<ReachabilityHandler>(Fake(NetworkStatus::NotReachable));
    handler.reset();
    Reachability::ReportNetworkStatus(NetworkStatus::ReachableViaWiFi);  // nobody there: nothing happens
}

TEST(ReachabilityTest, TheProcessHandlerIsMadeOnceAndAReportWhileItIsMadeDoesNotBlock) {
    // The factory joins the reporting thread before it returns. If making the handler held a lock
    // that a report also needs, the join would never end and the test would hang.
    ReachabilityHandler::SetSourceFactory([](Reachability::Setter setter) {
        auto source = std::make_unique<FakeSource>(std::move(setter), NetworkStatus::NotReachable);
        // The plug-in answers on a thread of its own before the first status was read.
        std::thread([] { Reachability::ReportNetworkStatus(NetworkStatus::ReachableViaWiFi); }).join();
        return source;
    });
    std::vector<std::thread> callers;
    std::vector<ReachabilityHandler*> seen(4);
    // Each thread writes its own slot of a vector that already has its full size, so the slots
    // need no lock.
    for (int i = 0; i < 4; ++i) callers.emplace_back([&seen, i] { seen[i] = &ReachabilityHandler::Instance(); });
    for (auto& t : callers) t.join();
    for (auto* h : seen) EXPECT_EQ(h, seen[0]);
    // The WiFi report came before the first status was read, so the answer of the source replaces
    // it.
    EXPECT_EQ(ReachabilityHandler::Instance().GetNetworkStatus(), NetworkStatus::NotReachable);
    ReachabilityHandler::SetSourceFactory(nullptr);
}

TEST(ReachabilityTest, EditorSourcePollsTheEngineFlagOnceASecond) {
    // The engine flag belongs to the whole process. The old value is read when this object is
    // made, so it has to stand before the first change, and it is put back on every way out of the
    // test.
    struct RestoreFlag {
        loom::NetworkReachability old = loom::Os::Reachability();
        ~RestoreFlag() { loom::Os::SetReachability(old); }
    } restore;
    loom::Os::SetReachability(loom::NetworkReachability::ViaLocalAreaNetwork);
    // Declared before the handler, whose source keeps a pointer to it, so that the clock is
    // destroyed after the source.
    Modules::General::ManualClock clock;
    ReachabilityHandler handler([&](Reachability::Setter setter) {
        return std::make_unique<ReachabilityEditor>(std::move(setter), &clock);
    });
    Recorder recorder;
    recorder.Attach(handler);
    EXPECT_EQ(handler.GetNetworkStatus(), NetworkStatus::ReachableViaWiFi);

    loom::Os::SetReachability(loom::NetworkReachability::NotReachable);
    // One millisecond short of the interval the changed flag is not yet seen; the next step
    // reaches 1000 and triggers the poll.
    clock.AdvanceMilliseconds(999);
    EXPECT_TRUE(recorder.seen.empty());
    clock.AdvanceMilliseconds(1);
    EXPECT_EQ(recorder.seen, std::vector<NetworkStatus>{NetworkStatus::NotReachable});
    loom::Os::SetReachability(loom::NetworkReachability::ViaCarrierDataNetwork);
    clock.AdvanceMilliseconds(1000);
    // This poll finds the same flag as the one before, so it adds no event.
    clock.AdvanceMilliseconds(1000);
    EXPECT_EQ(recorder.seen, (std::vector<NetworkStatus>{NetworkStatus::NotReachable, NetworkStatus::ReachableViaWwan}));
}

}  // namespace
