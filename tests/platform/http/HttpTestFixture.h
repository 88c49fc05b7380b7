#pragma once

#include "core/system/Clock.h"
#include "engine/os/Log.h"
#include "engine/os/Paths.h"
#include "engine/os/WebRequest.h"
#include "engine/runtime/MainThreadQueue.h"
#include "platform/http/EngineHttpClient.h"
#include "platform/http/TaskExtensions.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/MainThreadPump.h"

#include <gtest/gtest.h>

// A network flag a test sets (bind it with Http::SetInternetReachabilitySource).
struct ReachabilityFlag : Http::IInternetReachabilitySource {
    bool up = true;
    bool IsInternetReachable() const override { return up; }
};

// A loopback server, a client for it, a manual default clock and a log capture per test.
class HttpFixture : public ::testing::Test {
protected:
    void SetUp() override {
        loom::MainThreadQueue::RecordMainThread();
        loom::MainThreadQueue::Shared().Clear();
        Modules::General::IClock::SetDefault(&clock);
        client = Http::EngineHttpClient::Create(server.BaseUrl() + "//");
    }
    void TearDown() override {
        server.ReleaseStalls();
        Modules::General::IClock::SetDefault(nullptr);
        loom::MainThreadQueue::Shared().Clear();
    }

    template <class T>
    T Await(const Modules::General::Task<T>& task) {
        EXPECT_TRUE(loom::testing::PumpUntilDone(task));
        return task.Result();
    }

    loom::LogCapture log;
    Modules::General::ManualClock clock;
    loom::testing::LoopbackHttpServer server;
    std::shared_ptr<Http::EngineHttpClient> client;
};
