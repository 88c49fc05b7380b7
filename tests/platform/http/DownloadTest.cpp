/*
 * Downloads files from a local test server into a temporary folder, first with single requests and
 * then through DownloadingQueue. Every test compares what the caller is told (code, tag, path or
 * cancellation) with what is on disk afterwards. The queue tests also look at the server's request
 * counts, which show whether a request was sent at all.
 */
#include "platform/http/DownloadingQueue.h"
#include "platform/http/HttpExtensions.h"
#include "tests/platform/http/HttpTestFixture.h"

#include "engine/os/Files.h"

#include <filesystem>

using namespace Http;
using Modules::General::CancellationTokenSource;

namespace {

class DownloadTest : public HttpFixture {
protected:
    std::string Target() const { return (folder.Path() / "target.bin").string(); }
    // The marker text keeps a file that cannot be read apart from an empty one.
    std::string Read(const std::string& path) const { return loom::Files::Read(path).value_or("<none>"); }
    // The partial file's name is derived from the target's, so this must be asked with the same
    // target as the download.
    bool NoPartial() const { return !std::filesystem::exists(EngineHttpClient::HttpDownloadFileRequest::PartialPath(Target())); }

    loom::ScopedDataFolder folder;
};

TEST_F(DownloadTest, OnlyASuccessReplacesTheTarget) {
    struct Case {
        int code;
        bool replaced;
    };
    for (const Case c : {Case{200, true}, Case{304, false}, Case{400, false}, Case{401, false}, Case{500, false}}) {
        // Written anew for each case, because the 200 case leaves "new body" behind.
        ASSERT_TRUE(loom::Files::WriteAtomically(Target(), "old"));
        server.Respond("/d", c.code, "new body");
        auto response = Await(client->DownloadFile("/d", Target())->SendAsync({}));
        EXPECT_EQ(response->ResponseCode(), c.code);
        // The output path is reported for failed codes too, so it does not prove that anything was
        // written.
        EXPECT_EQ(response->OutputPath(), Target());
        EXPECT_EQ(Read(Target()), c.replaced ? "new body" : "old") << c.code;
        EXPECT_TRUE(NoPartial()) << c.code;
    }
}

TEST_F(DownloadTest, ADropOrACancelLeavesTheTargetAndNoPartial) {
    ASSERT_TRUE(loom::Files::WriteAtomically(Target(), "old"));
    server.DropMidBody("/drop", 100000, 5000);
    auto dropped = Await(client->DownloadFile("/drop", Target())->SendAsync({}));
    // A broken connection is answered with code 0 instead of an exception.
    EXPECT_EQ(dropped->ResponseCode(), 0);
    EXPECT_EQ(Read(Target()), "old");
    EXPECT_TRUE(NoPartial());

    server.Stall("/stall");
    CancellationTokenSource source;
    auto task = client->DownloadFile("/stall", Target())->SendAsync(source.Token());
    // Waiting for the server to see the request makes the cancel hit a transfer under way, not one
    // still unsent.
    ASSERT_TRUE(server.WaitForCount("/stall", 1));
    source.Cancel();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(Read(Target()), "old");
    EXPECT_TRUE(NoPartial());
}

TEST_F(DownloadTest, QueueServesInOrderAndAnswersTagsAndSkipsSelfCancelled) {
    server.EchoETag("/a", "ta", "A");
    server.EchoETag("/b", "tb", "B");
    auto queue = std::make_shared<DownloadingQueue>(client);
    const std::string pathA = (folder.Path() / "a").string();
    const std::string pathB = (folder.Path() / "b").string();
    CancellationTokenSource selfCancel;
    auto a = std::make_shared<DownloadFileRequest>("/a", pathA, std::nullopt);
    // Uses the same address and path as b, so the count for /b below tells whether this one was
    // sent.
    auto skipped = std::make_shared<DownloadFileRequest>("/b", pathB, std::nullopt, selfCancel.Token());
    // The matching tag, passed with its quotes, makes the server answer 304: the result has no
    // path, its tag comes back unquoted and no file is made.
    auto b = std::make_shared<DownloadFileRequest>("/b", pathB, "\"tb\"");
    queue->Enqueue(a);
    queue->Enqueue(skipped);
    queue->Enqueue(b);
    EXPECT_TRUE(queue->InProgress());
    selfCancel.Cancel();
    EXPECT_TRUE(skipped->GetTask().IsCanceled());

    const auto first = Await(a->GetTask());
    EXPECT_EQ(first.ResponseCode, 200);
    EXPECT_EQ(first.Path.value_or(""), pathA);
    EXPECT_EQ(first.ETag.value_or(""), "ta");
    EXPECT_EQ(Read(pathA), "A");
    const auto second = Await(b->GetTask());
    EXPECT_EQ(second.ResponseCode, 304);
    EXPECT_FALSE(second.Path.has_value());
    EXPECT_EQ(second.ETag.value_or(""), "tb");
    EXPECT_FALSE(std::filesystem::exists(pathB));
    EXPECT_EQ(server.Count("/b"), 1u);  // the self-cancelled one was never sent
    // The last task can complete before the queue marks itself idle, so this is pumped for, not
    // checked at once.
    ASSERT_TRUE(loom::testing::PumpUntil([&] { return !queue->InProgress(); }));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/a");

    // Enqueue after the queue went idle starts a new run.
    auto again = std::make_shared<DownloadFileRequest>("/a", pathA, "\"ta\"");
    queue->Enqueue(again);
    EXPECT_EQ(Await(again->GetTask()).ResponseCode, 304);
}

TEST_F(DownloadTest, CancellingTheRunDuringTheSecondOfThreeCancelsTheRest) {
    server.Respond("/one", 200, "1");
    server.Stall("/two");
    server.Respond("/three", 200, "3");
    auto queue = std::make_shared<DownloadingQueue>(client);
    CancellationTokenSource run;
    // This token covers the whole run, unlike the one given to a single request, and is set before
    // anything is queued.
    queue->SetExecutionCancellationToken(run.Token());
    std::vector<std::shared_ptr<DownloadFileRequest>> requests;
    for (const char* name : {"one", "two", "three"}) {
        requests.push_back(std::make_shared<DownloadFileRequest>(std::string("/") + name,
                                                                 (folder.Path() / name).string(), std::nullopt));
        queue->Enqueue(requests.back());
    }
    // Once the first is done and the server has seen /two, the cancel falls in the middle of the
    // second.
    EXPECT_EQ(Await(requests[0]->GetTask()).ResponseCode, 200);
    ASSERT_TRUE(server.WaitForCount("/two", 1));
    run.Cancel();
    ASSERT_TRUE(loom::testing::PumpUntil([&] { return !queue->InProgress(); }));
    EXPECT_TRUE(requests[1]->GetTask().IsCanceled());
    EXPECT_TRUE(requests[2]->GetTask().IsCanceled());
    // The third was still waiting, so it ends cancelled without reaching the server.
    EXPECT_EQ(server.Count("/three"), 0u);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "two"));
}

}  // namespace
