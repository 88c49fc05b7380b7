/*
 * Exercises ServicesInitializer with fake back-ends that report at once, later, from a worker
 * thread, or throw. A batch ends when each of its back-ends has reported or failed; the result is
 * then announced by the scheduler's next update, which the tests trigger by hand. Back-ends that
 * become available are recorded as soon as they report, so an "add" can precede the announcement.
 * The recorder keeps calls and thread ids under a lock, because reports may come from workers
 * while the test thread reads.
 */
#include "core/startup/ServicesInitializer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "core/contracts/privacy/IPrivacyManager.h"
#include "core/runtime/Scheduler.h"
#include "core/startup/Services.h"
#include "engine/os/Log.h"

using namespace Modules::General;

namespace {

// A back-end that reports what it is told, at once or when the test says.
class FakeBackEnd : public IInitializable {
public:
    // `async` asks for a start on a worker, `deferred` keeps the back-end silent until the test
    // calls Report, and `throws` makes Initialize fail before it reports anything.
    FakeBackEnd(InitializationStatus outcome, bool async = false, bool deferred = false, bool throws = false)
        : outcome(outcome), async(async), deferred(deferred), throws(throws) {}
    ServiceInitializedEvent& OnServiceInitialized() override { return event; }
    bool IsAsyncInitializationEnabled() const override { return async; }
    void PreInitialize() override { preInitThread = std::this_thread::get_id(); }
    void SetUserConsent(bool value) override { consent = value; }
    void Initialize() override {
        // Counted before the throw, so a failed start counts as a start.
        ++starts;
        initThread = std::this_thread::get_id();
        if (throws) throw std::runtime_error("back-end start failed");
        if (!deferred) Report();
    }
    void Report() { event(this, outcome); }

    InitializationStatus outcome;
    bool async, deferred, throws;
    // Empty means consent was never given or refused, which a plain bool couldn't tell apart from
    // false.
    std::optional<bool> consent;
    // Atomic because worker starts increment it off the test thread.
    std::atomic<int> starts{0};
    std::thread::id preInitThread, initThread;
    ServiceInitializedEvent event;
};

// Records its callbacks; collection changes arrive on worker threads, so the record is locked.
class RecordingInitializer : public ServicesInitializer {
public:
    RecordingInitializer() {
        OnInitialized().Add([this](InitializationStatus s) {
            // Record takes the same mutex and releases it before the next line locks it again;
            // calling it with the lock held would deadlock, as std::mutex isn't recursive.
            Record("event " + ToString(s));
            std::lock_guard lock(mutex_);
            threads_.push_back(std::this_thread::get_id());
        });
    }
    // Returns a copy made under the lock, so the caller can go through it while workers keep
    // recording.
    std::vector<std::string> Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::vector<std::thread::id> Threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }

protected:
    void BeforeInitializationCallback(InitializationStatus s) override { Record("before " + ToString(s)); }
    void AfterInitializationCallback(InitializationStatus s) override { Record("after " + ToString(s)); }
    void AvailableServices_OnCollectionChanged(const ServicesInitializer&, const CollectionChange& c) override {
        Record(c.action == CollectionChangeAction::Add ? "add" : "remove");
    }

private:
    void Record(std::string call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::vector<std::thread::id> threads_;
};

class Privacy : public Abstraction::IPrivacyManager {};
MODULES_TYPE(Privacy, "InitializerFakes.Privacy", .Bases<Abstraction::IPrivacyManager>())

class ServicesInitializerTest : public ::testing::Test {
protected:
    // Has to come before Initialize, since the announcement is delivered through this scheduler.
    void SetUp() override { initializer.SetScheduler(scheduler); }
    // Stands for one frame of the main loop: work queued on the scheduler runs here, on the
    // calling thread.
    void Frame() { scheduler->Update(0, 0); }
    // Frames until the worker starts have run their course (bounded by a generous deadline).
    void FramesUntil(const std::function<bool()>& done) {
        // On timeout the loop simply ends, so a batch that hangs shows up as failed expectations
        // in the test and not as an endless run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    std::shared_ptr<Scheduler> scheduler = std::make_shared<Scheduler>(false);
    RecordingInitializer initializer;
};

// Skipped doesn't spoil the batch result, but it doesn't make the back-end available either: two
// reports give one "add" and one available service.
TEST_F(ServicesInitializerTest, SuccessAndSkippedGiveSuccessOnTheMainThreadNextFrame) {
    auto ok = std::make_shared<FakeBackEnd>(InitializationStatus::Success);
    auto skipped = std::make_shared<FakeBackEnd>(InitializationStatus::Skipped);
    initializer.Initialize({ok, skipped});
    EXPECT_EQ(initializer.Calls(), std::vector<std::string>{"add"});  // reported, not yet announced
    Frame();
    EXPECT_EQ(initializer.Calls(), (std::vector<std::string>{"add", "before Success", "event Success", "after Success"}));
    EXPECT_EQ(initializer.Threads(), std::vector<std::thread::id>{std::this_thread::get_id()});
    ASSERT_EQ(initializer.AvailableServices().size(), 1u);
    EXPECT_EQ(initializer.AvailableServices()[0], ok);
}

TEST_F(ServicesInitializerTest, FailedBackEndMakesTheBatchFailedAfterTheLastReport) {
    loom::LogCapture capture;
    auto failed = std::make_shared<FakeBackEnd>(InitializationStatus::Failed);
    auto late = std::make_shared<FakeBackEnd>(InitializationStatus::Warning, false, true);
    initializer.Initialize({failed, late});
    Frame();
    // Nothing at all is recorded: the failed back-end causes no "add", and a frame announces
    // nothing while the second one is still silent.
    EXPECT_TRUE(initializer.Calls().empty());
    late->Report();
    Frame();
    EXPECT_EQ(initializer.Calls().back(), "after Failed");
    // Warning counts as available; Failed alone is kept out, though it decides the result of the
    // whole batch.
    EXPECT_EQ(initializer.AvailableServices(), std::vector<ServicesInitializer::BackEnd>{late});
    EXPECT_TRUE(initializer.IsAnyServiceInitializationFailed());
}

// The report already on its way when the initializer goes (raised on another thread in the game: here
// the first handler of the same report destroys it) does not reach the destroyed object.
TEST_F(ServicesInitializerTest, ReportDuringTeardownDoesNotReachTheDestroyedInitializer) {
    auto backEnd = std::make_shared<FakeBackEnd>(InitializationStatus::Success, false, true);
    auto own = std::make_unique<RecordingInitializer>();
    own->SetScheduler(scheduler);
    // Added before Initialize subscribes the initializer, so this handler runs first and destroys
    // it in the middle of the same event.
    backEnd->event.Add([&](IInitializable*, InitializationStatus) { own.reset(); });
    own->Initialize({backEnd});
    backEnd->Report();
    EXPECT_EQ(own, nullptr);
    // Gives work left on the shared scheduler its chance to run; it must not touch the destroyed
    // object either.
    Frame();
    backEnd->Report();  // unsubscribed for good
}

TEST_F(ServicesInitializerTest, EmptyBatchReportsNoneAtOnceWithoutTheAfterCallback) {
    // No frame is needed here, unlike for a batch with back-ends.
    initializer.Initialize({});
    EXPECT_EQ(initializer.Calls(), (std::vector<std::string>{"before None", "event None"}));
}

// The second call arrives while the first start is pending and must neither start nor subscribe
// again. Once the report has been announced, a further call is a real restart, which makes 2
// starts and 2 events from three calls.
TEST_F(ServicesInitializerTest, BackEndStillStartingIsNotStartedAgainNorSubscribedTwice) {
    auto slow = std::make_shared<FakeBackEnd>(InitializationStatus::Success, false, true);
    initializer.Initialize({slow});
    initializer.Initialize({slow});
    EXPECT_EQ(slow->starts, 1);
    slow->Report();
    Frame();
    initializer.Initialize({slow});  // a second batch after the first reported
    slow->Report();
    Frame();
    EXPECT_EQ(slow->starts, 2);
    const auto calls = initializer.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "event Success"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "add"), 2);  // one handler per report
}

TEST_F(ServicesInitializerTest, DirectStartThatThrowsCountsAsFailedAndTheNextStillStarts) {
    loom::LogCapture capture;
    // This back-end throws before reporting, so the initializer has to count it as failed by
    // itself; otherwise the batch would wait for a report that never comes.
    auto broken = std::make_shared<FakeBackEnd>(InitializationStatus::Success, false, false, true);
    auto ok = std::make_shared<FakeBackEnd>(InitializationStatus::Success);
    initializer.Initialize({broken, ok});
    Frame();
    EXPECT_EQ(ok->starts, 1);
    EXPECT_EQ(initializer.Calls().back(), "after Failed");
    EXPECT_TRUE(capture.Contains("back-end start failed"));
}

TEST_F(ServicesInitializerTest, WorkerStartsRunOffTheMainThreadOneAfterAnother) {
    loom::LogCapture capture;
    auto first = std::make_shared<FakeBackEnd>(InitializationStatus::Success, true);
    auto broken = std::make_shared<FakeBackEnd>(InitializationStatus::Success, true, false, true);
    auto last = std::make_shared<FakeBackEnd>(InitializationStatus::Success, true);
    initializer.Initialize({first, broken, last});
    FramesUntil([&] {
        const auto calls = initializer.Calls();
        // A prefix test: the "after" callback is the last step of an announcement, so nothing of
        // this batch is still to come.
        return !calls.empty() && calls.back().rfind("after", 0) == 0;
    });
    ASSERT_FALSE(initializer.Calls().empty());
    EXPECT_EQ(initializer.Calls().back(), "after Failed");
    // The starts ran on a worker, yet the event was raised once, on the thread that runs the
    // frames.
    EXPECT_EQ(initializer.Threads(), std::vector<std::thread::id>{std::this_thread::get_id()});
    // PreInitialize stays on the calling thread even for a back-end that is started on a worker.
    EXPECT_EQ(first->preInitThread, std::this_thread::get_id());
    EXPECT_NE(first->initThread, std::this_thread::get_id());
    // The exception of the one before it didn't end the sequence of worker starts.
    EXPECT_EQ(last->starts, 1);
    EXPECT_EQ(capture.Count(loom::LogLevel::Error, "Exception Message back-end start failedwith StackTrace"), 1u);
    // Three back-ends less the one that threw.
    EXPECT_EQ(initializer.AvailableServices().size(), 2u);
}

// With no privacy manager registered, the initializer grants consent itself. Once one is
// registered, SetUserConsent isn't called at all, which is why the second check expects an empty
// value and not false.
TEST_F(ServicesInitializerTest, ConsentIsGivenOnlyWhileNoPrivacyManagerIsRegistered) {
    auto before = std::make_shared<FakeBackEnd>(InitializationStatus::Success);
    initializer.Initialize({before});
    EXPECT_EQ(before->consent, std::optional<bool>(true));

    Services::CreateServiceSingleton<Abstraction::IPrivacyManager, Privacy>(std::make_shared<Privacy>());
    auto after = std::make_shared<FakeBackEnd>(InitializationStatus::Success);
    initializer.Initialize({after});
    EXPECT_EQ(after->consent, std::nullopt);
}

}  // namespace
