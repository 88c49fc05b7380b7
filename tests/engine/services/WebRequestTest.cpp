/*
 * Runs web requests against small servers on the loopback address and checks what the caller gets:
 * status, headers, body, or code 0 when no valid reply came. Completion calls travel through the
 * main-thread queue, so each test has to drain it, which the fixture's SendAndWait does while it
 * waits. The transport limits are shared by all requests; tests that lower them rely on the
 * fixture to put them back.
 */
#include "engine/os/Files.h"
#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/os/WebRequest.h"
#include "engine/runtime/MainThreadQueue.h"
#include "tests/support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using loom::WebRequest;
using loom::WebTransportLimits;
using loom::testing::LoopbackHttpServer;
using loom::testing::RawTcpResponder;

namespace {

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The thread check inside SendAndWait depends on this record. Clearing the queue drops
        // calls an earlier test left there, which would otherwise run in this one.
        loom::MainThreadQueue::RecordMainThread();
        loom::MainThreadQueue::Shared().Clear();
        saved_ = WebRequest::Limits();
    }
    void TearDown() override { WebRequest::SetLimits(saved_); }

    // Sends and drains the main-thread queue until the completion call ran there.
    bool SendAndWait(const std::shared_ptr<WebRequest>& request, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        bool called = false;
        request->Send([&called] {
            EXPECT_TRUE(loom::MainThreadQueue::IsMainThread());
            called = true;
        });
        const auto end = std::chrono::steady_clock::now() + limit;
        // The callback runs inside Drain on this same thread, so a plain bool is enough. Without
        // the draining it would never be called and the loop would run to its limit.
        while (!called && std::chrono::steady_clock::now() < end) {
            loom::MainThreadQueue::Shared().Drain();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return called;
    }

    WebTransportLimits saved_;
    loom::LogCapture log_;
};

TEST_F(WebRequestTest, GetReadsCodeHeadersAndBodyAndCompletesOnTheMainThread) {
    LoopbackHttpServer server;
    server.Respond("/a", 201, "hello", {{"X-Thing", "1"}});
    auto request = WebRequest::Get(server.Url("/a"));
    ASSERT_TRUE(request->SetRequestHeader("X-Asked", "yes"));
    ASSERT_TRUE(SendAndWait(request));
    EXPECT_EQ(request->ResponseCode(), 201);
    EXPECT_FALSE(request->IsNetworkError());
    EXPECT_EQ(request->Text().value_or(""), "hello");
    EXPECT_EQ(request->ResponseHeaders().at("x-thing"), "1");  // names match without case
    // at(0) throws if no request reached the server, so the test fails instead of reading past the
    // end.
    EXPECT_EQ(server.Requests().at(0).Header("X-Asked"), "yes");
}

TEST_F(WebRequestTest, PostSendsTheRawBodyWithItsType) {
    LoopbackHttpServer server;
    server.Respond("/p", 200, "ok");
    auto request = WebRequest::Post(server.Url("/p"), "{\"a\":1}", "application/json");
    ASSERT_TRUE(SendAndWait(request));
    const auto seen = server.Requests().at(0);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, "{\"a\":1}");
    EXPECT_EQ(seen.Header("Content-Type"), "application/json");
}

TEST_F(WebRequestTest, ARedirectIsAnsweredAsItsOwnStatus) {
    LoopbackHttpServer server;
    server.Respond("/moved", 302, "", {{"Location", server.Url("/elsewhere")}});
    auto request = WebRequest::Get(server.Url("/moved"));
    ASSERT_TRUE(SendAndWait(request));
    EXPECT_EQ(request->ResponseCode(), 302);
    // The redirect is not followed: the caller sees 302 and the target gets no request.
    EXPECT_EQ(server.Count("/elsewhere"), 0u);
}

TEST_F(WebRequestTest, UrlsThatMayNotBeSentAreRefusedBeforeAnyTraffic) {
    struct Case {
        const char* url;
        bool allowFile;
        bool allowed;
    };
    // Nothing here is sent, only judged. The whole 127.x.x.x range counts as loopback, and
    // allowFile swaps the rules: file URLs pass and http ones no longer do.
    const Case cases[] = {
        {"http://127.0.0.1:1/x", false, true},
        {"http://127.9.9.9/x", false, true},
        {"http://[::1]:8/x", false, true},
        {"http://localhost/x", false, true},
        {"https://example.invalid/x", false, true},
        {"http://example.invalid/x", false, false},  // plain http only to loopback
        {"http://10.0.0.1/x", false, false},
        {"ftp://127.0.0.1/x", false, false},
        {"file:///etc/hostname", false, false},
        {"smb://127.0.0.1/x", false, false},
        {"file:///tmp/splash.png", true, true},
        {"http://127.0.0.1/x", true, false},  // a packaged read reads files only
        {"http://127.0.0.1/a b", false, false},
        {"http://127.0.0.1/a\r\nX: y", false, false},
        {"not a url", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebRequest::CheckUrl(c.url, c.allowFile).empty(), c.allowed) << c.url;

    auto refused = WebRequest::Get("ftp://127.0.0.1:1/x");
    // A refused URL still completes through the callback, with code 0, so callers need no separate
    // path for it.
    ASSERT_TRUE(SendAndWait(refused));
    EXPECT_EQ(refused->ResponseCode(), 0);
    EXPECT_TRUE(refused->IsNetworkError());
}

TEST_F(WebRequestTest, APackagedFileReadsThroughAFileUrl) {
    loom::ScopedDataFolder folder;
    ASSERT_TRUE(loom::Files::WriteAtomically(folder.Path() / "splash.txt", "picture"));
    auto read = WebRequest::ReadPackagedFile("file://" + (folder.Path() / "splash.txt").string());
    ASSERT_TRUE(SendAndWait(read));
    // A file that was read reports 200 like a web reply, and a missing one reports 0, so callers
    // can test both kinds alike.
    EXPECT_EQ(read->ResponseCode(), 200);
    EXPECT_EQ(read->Text().value_or(""), "picture");
    auto missing = WebRequest::ReadPackagedFile("file://" + (folder.Path() / "none.txt").string());
    ASSERT_TRUE(SendAndWait(missing));
    EXPECT_EQ(missing->ResponseCode(), 0);
}

TEST_F(WebRequestTest, HeadersThatCouldSplitALineAreRefused) {
    auto request = WebRequest::Get("http://127.0.0.1:1/");
    EXPECT_FALSE(request->SetRequestHeader("X-A", "a\r\nInjected: 1"));
    // The length is given because the text would otherwise end at the zero byte and become a valid
    // "a".
    EXPECT_FALSE(request->SetRequestHeader("X-A", std::string("a\0b", 3)));
    EXPECT_FALSE(request->SetRequestHeader("X A", "v"));
    EXPECT_FALSE(request->SetRequestHeader("", "v"));
    EXPECT_TRUE(request->SetRequestHeader("X-A", ""));
    // Only the header with the empty value was stored; the refused ones left nothing behind.
    EXPECT_EQ(request->RequestHeaders().size(), 1u);
}

TEST_F(WebRequestTest, BrokenRepliesEndWithCodeZero) {
    WebTransportLimits limits;
    // The stalled reply has to end after 500 ms, well within the 10 seconds waited below. The huge
    // body of 262144 bytes is four times the cap of 65536.
    limits.stallTimeoutMs = 500;
    limits.maxBodyBytes = 64 * 1024;
    WebRequest::SetLimits(limits);
    LoopbackHttpServer server;
    server.Stall("/stall");
    server.DropMidBody("/drop", 10000, 100);
    server.Huge("/huge", 256 * 1024);
    RawTcpResponder odd("HTTP/1.1 abc Weird\r\nContent-Length: 0\r\n\r\n");
    RawTcpResponder garbage("garbage without a status line\r\n\r\n");

    for (const std::string& url : {server.Url("/stall"), server.Url("/drop"), server.Url("/huge"), odd.Url(), garbage.Url()}) {
        auto request = WebRequest::Get(url);
        ASSERT_TRUE(SendAndWait(request, std::chrono::seconds(10))) << url;
        EXPECT_EQ(request->ResponseCode(), 0) << url;
        EXPECT_TRUE(request->IsNetworkError()) << url;
        // No text at all rather than the part that did arrive, so a cut or oversized body cannot
        // pass for a whole one.
        EXPECT_FALSE(request->Text().has_value()) << url;
    }
    // The reply cap holds for a POST as for a GET.
    auto post = WebRequest::Post(server.Url("/huge"), "{}", "application/json");
    ASSERT_TRUE(SendAndWait(post));
    EXPECT_EQ(post->ResponseCode(), 0);
    // Code 0 covers every kind of failure, so the error text is what shows that the cap ended this
    // request.
    EXPECT_NE(post->Error().find("over"), std::string::npos);
    server.ReleaseStalls();
}

TEST_F(WebRequestTest, ASlowDripWithinTheStallLimitArrivesWhole) {
    WebTransportLimits limits;
    limits.stallTimeoutMs = 2000;
    WebRequest::SetLimits(limits);
    LoopbackHttpServer server;
    // The 30 ms pauses stay far below the stall limit of 2000 ms, so a slow but steady reply must
    // not be cut off.
    server.Drip("/drip", 40, 10, std::chrono::milliseconds(30));
    auto request = WebRequest::Get(server.Url("/drip"));
    ASSERT_TRUE(SendAndWait(request));
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Text().value_or("").size(), 40u);
}

TEST_F(WebRequestTest, AbortEndsAStalledRequestWithoutCallingBack) {
    LoopbackHttpServer server;
    server.Stall("/stall");
    auto request = WebRequest::Get(server.Url("/stall"));
    bool called = false;
    request->Send([&called] { called = true; });
    // Waits until the server has the request, so that Abort meets one in progress and not one that
    // was never sent.
    ASSERT_TRUE(server.WaitForCount("/stall", 1));
    request->Abort();
    // Abort takes effect at once: the request is done before the server lets go and before the
    // queue is drained.
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->ResponseCode(), 0);
    server.ReleaseStalls();
    // Gives a late reply time to reach the queue; the drain after it would then run the callback
    // if one had been queued.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    loom::MainThreadQueue::Shared().Drain();
    EXPECT_FALSE(called);
}

}  // namespace
