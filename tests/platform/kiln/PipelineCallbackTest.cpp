/*
 * Tests the task pipeline, the executor that queues pipelines, the configuration queue and the
 * wrappers that hand callbacks to native code. Step stands in for a pipeline task: it records its
 * name in the shared Context and then succeeds, fails, throws or cancels as told. Open
 * TaskCompletionSource gates hold work at a known point, so the tests can look at the waiting
 * state before letting it finish. The wrapper tests call the records as native code would and
 * follow the handles through release, reuse and failure.
 */
#include "engine/os/Log.h"
#include "engine/runtime/MainThreadQueue.h"
#include "platform/kiln/interop/CallbackWrappers.h"
#include "platform/kiln/pipeline/Pipeline.h"

#include <gtest/gtest.h>

using namespace Modules::Kiln::Pipelines;
using namespace Modules::Kiln::InteropServices::PInvoke;
using Modules::General::Task;
using Modules::General::TaskCompletionSource;

namespace {

struct Context {
    std::vector<std::string> ran;
};

struct Step : IPipelineTask<Context> {
    enum class Does { Succeed, Fail, Throw, Cancel };
    Step(std::string name, PipelineTaskRunCase runCase, Does does = Does::Succeed) : name(std::move(name)), runCase(runCase), does(does) {}
    PipelineTaskRunCase RunCase() const override { return runCase; }
    PipelineTaskStatus Status() const override { return status; }
    void Prepare(IPipeline&) override { prepared = true; }
    Task<PipelineTaskStatus> ExecuteAsync(IPipeline& pipeline, Context& context) override {
        // Recorded before the gate and before the outcome, so the list shows the steps that
        // started, including those that throw.
        context.ran.push_back(name);
        if (gate) co_await gate->GetTask();
        switch (does) {
            // Leaves status at None; the failure reaches the pipeline only as an exception.
            case Does::Throw: throw std::runtime_error(name + " broke");
            // Reports failure without an exception, so the pipeline ends as Failed with an empty
            // exception list.
            case Does::Fail: status = PipelineTaskStatus::Failed; break;
            // Cancels the whole pipeline although this step itself succeeds, so only the steps
            // after it are affected.
            case Does::Cancel: pipeline.Cancel(); status = PipelineTaskStatus::Succeeded; break;
            default: status = PipelineTaskStatus::Succeeded;
        }
        co_return status;
    }
    std::string name;
    PipelineTaskRunCase runCase;
    Does does;
    bool prepared = false;
    PipelineTaskStatus status = PipelineTaskStatus::None;
    std::shared_ptr<TaskCompletionSource<>> gate;
};

TEST(PipelineTest, FailuresAndCancellationSkipTasksByTheirRunCase) {
    using D = Step::Does;
    using R = PipelineTaskRunCase;
    struct Case {
        D secondDoes;
        R thirdCase;
        std::vector<std::string> ran;
        PipelineStatus status;
        std::size_t failures;
    };
    // The second step sets the state and the third shows whether its run case lets it start. After
    // a throw, OnSuccess is skipped but OnFailure runs. In the last row nothing fails and the
    // OnFailure step still runs, so that case does not restrict a task to failed pipelines.
    const Case cases[] = {
        {D::Throw, R::OnSuccess, {"1", "2"}, PipelineStatus::Failed, 1},
        {D::Throw, R::OnFailure, {"1", "2", "3"}, PipelineStatus::Failed, 1},
        {D::Fail, R::Always, {"1", "2", "3"}, PipelineStatus::Failed, 0},
        {D::Cancel, R::OnSuccess, {"1", "2"}, PipelineStatus::Canceled, 0},
        {D::Cancel, R::OnCancel, {"1", "2", "3"}, PipelineStatus::Canceled, 0},
        {D::Succeed, R::OnFailure, {"1", "2", "3"}, PipelineStatus::Succeeded, 0},
    };
    loom::LogCapture log;
    for (const auto& c : cases) {
        auto builder = PipelineBuilders::Create<Context>();
        auto first = std::make_shared<Step>("1", R::OnSuccess);
        builder.AddTask(first).AddTask(std::make_shared<Step>("2", R::OnSuccess, c.secondDoes)).AddTask(std::make_shared<Step>("3", c.thirdCase));
        auto pipeline = builder.Build();
        const auto status = pipeline->ExecuteAsync().Result();
        EXPECT_TRUE(first->prepared);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(pipeline->Context().ran, c.ran);
        EXPECT_EQ(pipeline->Exceptions().InnerExceptions().size(), c.failures);
        // A pipeline runs once; a second start is refused whatever the first one ended with.
        EXPECT_THROW(pipeline->ExecuteAsync().Result(), Modules::General::InvalidOperationException);
    }
}

TEST(PipelineTest, ExecutorRunsPipelinesOneAfterAnother) {
    loom::MainThreadQueue::RecordMainThread();
    loom::LogCapture log;
    auto gate = std::make_shared<TaskCompletionSource<>>();
    auto slow = std::make_shared<Step>("slow", PipelineTaskRunCase::OnSuccess);
    // Holds the first pipeline open, so the second has to wait behind it.
    slow->gate = gate;
    auto first = PipelineBuilders::Create<Context>().AddTask(slow).BuildAndSubmit();
    auto second = PipelineBuilders::Create<Context>().AddTask(std::make_shared<Step>("next", PipelineTaskRunCase::OnSuccess)).BuildAndSubmit();
    // The pipeline was already submitted when it was built, so it cannot be added again.
    EXPECT_THROW(PipelineExecutor::Instance().Add(second), Modules::General::InvalidOperationException);
    EXPECT_EQ(second->Status(), PipelineStatus::WaitingToRun);
    EXPECT_TRUE(PipelineExecutor::Instance().IsRunning());
    // Setting the result resumes the slow step within this call, and the executor goes on to the
    // second pipeline before it returns. That is why the checks below need no waiting.
    gate->TrySetResult();
    EXPECT_EQ(first->Status(), PipelineStatus::Succeeded);
    EXPECT_EQ(second->Status(), PipelineStatus::Succeeded);
    EXPECT_FALSE(PipelineExecutor::Instance().IsRunning());
    // One start and one finish cover both pipelines, because the executor did not stop between
    // them.
    EXPECT_EQ(log.Count(loom::LogLevel::Info, "Executor: Started."), 1u);
    EXPECT_EQ(log.Count(loom::LogLevel::Info, "Executor: Finished."), 1u);
}

TEST(PipelineTest, ConfigurationQueueWaitsForAsynchronousSteps) {
    ConfigurationQueue<std::vector<int>> queue;
    TaskCompletionSource<> later;
    queue.Add(std::function<void(std::vector<int>&)>([](std::vector<int>& c) { c.push_back(1); }));
    // The lambda holds a copy of the source, and both copies share one task, so setting the result
    // outside completes the step. The explicit Step type selects the asynchronous form of Add.
    queue.Add(ConfigurationQueue<std::vector<int>>::Step([later](std::vector<int>& c) -> Task<> {
        c.push_back(2);
        return later.GetTask();
    }));
    std::vector<int> config;
    auto done = queue.Process(config);
    // Both steps have already run up to their first wait; only the end of the queue is held back
    // by the open task.
    EXPECT_EQ(config, (std::vector<int>{1, 2}));
    EXPECT_FALSE(done.IsCompleted());
    later.TrySetResult();
    EXPECT_TRUE(done.IsCompletedSuccessfully());
    EXPECT_EQ(queue.Count(), 0u);
}

struct Point {
    int a = 0;
};
// Uses at, so a missing member throws instead of leaving 0. The JSON callback test relies on this.
void from_json(const nlohmann::json& j, Point& p) { p.a = j.at("a").get<int>(); }

TEST(CallbackWrapperTest, TransientAnswersOnceAndHandlesAreNeverReused) {
    // The number of live handles is shared by the process, so the test compares with a starting
    // value instead of zero.
    const std::size_t before = CallbackWrapper::LiveHandles();
    int calls = 0;
    auto transient = std::make_shared<BooleanCallbackWrapper>([&calls](bool) { ++calls; });
    const BooleanCallback record = BooleanCallbackWrapperBase::ToRecord(transient);
    transient.reset();  // native code holds the only reference now
    record.callback(record.ptr, true);
    // The first call used up the transient handle, so this one finds nothing and calls stays at 1.
    record.callback(record.ptr, true);
    EXPECT_EQ(calls, 1);

    auto kept = std::make_shared<Int32CallbackWrapper>([&calls](std::int32_t v) { calls += v; }, CallbackWrapperOptions::None);
    auto keptRecord = kept->GetCallback();
    keptRecord.callback(keptRecord.ptr, 10);
    keptRecord.callback(keptRecord.ptr, 10);
    // The count was 1, and two calls with 10 each bring it to 21. Without the transient option the
    // handle survives being called.
    EXPECT_EQ(calls, 21);
    kept->Dispose();
    keptRecord.callback(keptRecord.ptr, 10);
    EXPECT_EQ(calls, 21);
    // The first handle was already free when the second was made, yet the number was not given out
    // again. A late native call therefore cannot reach somebody else's callback.
    EXPECT_NE(keptRecord.ptr, record.ptr);

    Int32CallbackWrapperBase::Invoke(0, 5);  // zero: nothing
    auto wrongKind = std::make_shared<BooleanCallbackWrapper>([&calls](bool) { calls += 100; }, CallbackWrapperOptions::None);
    const auto value = wrongKind->ToIntPtr();
    Int32CallbackWrapperBase::Invoke(value, 5);  // another kind: frees it, calls nothing
    // The kind is right this time, but the mismatched call above has freed the handle. Had the
    // callback run, calls would be 121.
    BooleanCallbackWrapperBase::Invoke(value, true);
    EXPECT_EQ(calls, 21);
    EXPECT_EQ(CallbackWrapper::LiveHandles(), before);
    EXPECT_THROW(BooleanCallbackWrapperBase::ToRecord(nullptr), Modules::General::ArgumentNullException);
}

TEST(CallbackWrapperTest, JsonAndFailingCallbacksStayOnThisSide) {
    loom::LogCapture log;
    std::vector<int> seen;
    auto json = std::make_shared<JsonCallbackWrapper<Point>>([&seen](const Point& p) { seen.push_back(p.a); },
                                                             CallbackWrapperOptions::None);
    auto record = json->GetCallback();
    record.callback(record.ptr, R"({"a":1})");
    record.callback(record.ptr, "{broken");
    record.callback(record.ptr, R"({"b":2})");
    record.callback(record.ptr, nullptr);
    EXPECT_EQ(seen, std::vector<int>{1});
    // The broken text, the object without a and the null pointer each log one error, and none of
    // them reaches the callback.
    EXPECT_EQ(log.Count(loom::LogLevel::Error, "JsonCallbackWrapper"), 3u);
    json->Dispose();

    auto throwing = std::make_shared<VoidCallbackWrapper>([] { throw std::runtime_error("boom"); });
    auto voidRecord = VoidCallbackWrapperBase::ToRecord(throwing);
    // An exception must not pass into the native caller, so the wrapper catches and logs it.
    EXPECT_NO_THROW(voidRecord.callback(voidRecord.ptr));
    EXPECT_EQ(log.Count(loom::LogLevel::Error, "boom"), 1u);
}

}  // namespace
