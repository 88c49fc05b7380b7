/*
 * Times the HTTP client against a server inside the same process: a small GET, the queue drains a
 * completion needs, and the cancelling of a stalled send. Each benchmark records its thread as the
 * main one, sets up the server's route and then creates the client from the server's address. That
 * thread must keep pumping or draining the main-thread queue until the task has ended.
 */
#include "core/system/CancellationToken.h"
#include "engine/os/Log.h"
#include "engine/runtime/MainThreadQueue.h"
#include "platform/http/EngineHttpClient.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/MainThreadPump.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

namespace {

using loom::testing::LoopbackHttpServer;

// Create it first, on the thread that will later drain the queue. Nothing turns the log output
// back on afterwards.
struct Setup {
    Setup() {
        loom::MainThreadQueue::RecordMainThread();
        loom::Log::SetStderrEnabled(false);
    }
};

// A 4 KB GET from the in-process server (kept-alive connection) to a response object.
void BM_HttpGetLoopback(benchmark::State& state) {
    Setup setup;
    LoopbackHttpServer server(true);
    server.Respond("/four", 200, std::string(4096, 'k'));
    auto client = Http::EngineHttpClient::Create(server.BaseUrl());
    for (auto _ : state) {
        auto task = client->Get("/four")->SendAsync({});
        loom::testing::PumpUntilDone(task);
        benchmark::DoNotOptimize(task.Result()->Body()->size());
    }
}
BENCHMARK(BM_HttpGetLoopback)->Unit(benchmark::kMicrosecond);

// Frames, as the engine runs them (one main-thread queue drain each), from the server's reply to the
// send's completion.
void BM_HttpGetToMainThread(benchmark::State& state) {
    Setup setup;
    LoopbackHttpServer server(true);
    std::atomic<bool> replied{false};
    // The handler runs while the benchmark thread spins on the flag, hence the atomic. The flag
    // goes up just before the reply is returned, so sending the reply falls within the counted
    // frames.
    server.Route("/r", [&replied](const loom::testing::RecordedRequest&) {
        replied = true;
        return LoopbackHttpServer::Reply{200, "r"};
    });
    auto client = Http::EngineHttpClient::Create(server.BaseUrl());
    double frames = 0;
    double sends = 0;
    for (auto _ : state) {
        // Cleared before the send; a leftover true would end the wait below at once.
        replied = false;
        auto task = client->Get("/r")->SendAsync({});
        while (!replied) std::this_thread::yield();
        int counted = 0;
        // A task that is already complete counts zero frames.
        while (!task.IsCompleted()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the rest of a frame
            loom::MainThreadQueue::Shared().Drain();
            ++counted;
        }
        frames += counted;
        ++sends;
    }
    // An average: 30 drains over 20 sends give 1.5.
    state.counters["frames"] = frames / sends;
}
BENCHMARK(BM_HttpGetToMainThread)->Unit(benchmark::kMillisecond);

// Cancel a send to a stalled route until its task has ended.
void BM_CancelStalledSend(benchmark::State& state) {
    Setup setup;
    LoopbackHttpServer server;
    server.Stall("/stall");
    auto client = Http::EngineHttpClient::Create(server.BaseUrl());
    // Grows across iterations, because the server is asked for its total: the third pass waits for
    // 3.
    std::size_t sent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Modules::General::CancellationTokenSource source;
        auto task = client->Get("/stall")->SendAsync(source.Token());
        // Waits for the request to arrive, so the cancel meets a send in flight. This wait is
        // outside the timing.
        server.WaitForCount("/stall", ++sent);
        state.ResumeTiming();
        source.Cancel();
        loom::testing::PumpUntilDone(task);
    }
    // Lets go of the held requests before the server is destroyed.
    server.ReleaseStalls();
}
// A fixed count keeps the number of stalled requests at ten.
BENCHMARK(BM_CancelStalledSend)->Unit(benchmark::kMicrosecond)->Iterations(10);

}  // namespace
