/*
 * Schedules calls on Counter objects, pushes time forward through Update with separate scaled and
 * unscaled deltas, and compares hit counts. The fixture installs a fresh scheduler as the shared
 * instance and clears it on teardown. Two tests let the engine's TestDriver run the frames
 * instead. Counters have to outlive the calls that point at them.
 */
#include "core/runtime/Scheduler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/os/Log.h"
#include "engine/runtime/TestDriver.h"
#include "engine/runtime/Time.h"

using Modules::General::Action;
using Modules::General::Scheduler;
using Modules::General::SchedulerTask;

namespace {

struct Counter {
    int hits = 0;
    std::vector<std::thread::id> threads;
    void Hit() {
        ++hits;
        threads.push_back(std::this_thread::get_id());
    }
    // Makes a new Action per call, yet two made from the same counter compare equal; the tests
    // rely on that to find a task again by target and call.
    Action Call() { return Action(this, &Counter::Hit); }
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { Scheduler::SetInstance(scheduler); }
    void TearDown() override { Scheduler::SetInstance(nullptr); }
    void Frames(int count, float dt, float unscaled) {
        for (int i = 0; i < count; ++i) scheduler->Update(dt, unscaled);
    }

    std::shared_ptr<Scheduler> scheduler = std::make_shared<Scheduler>(false);
    Counter counter;
};

TEST_F(SchedulerTest, ScheduleTwiceKeepsOneTaskWithItsTimeBaseAndPause) {
    scheduler->ScheduleMethod(&counter, counter.Call(), 1.0f, true);
    scheduler->PauseMethod(&counter, counter.Call());
    scheduler->ScheduleMethod(&counter, counter.Call(), 0.5f, false);
    Frames(1, 0, 0);
    EXPECT_EQ(scheduler->LiveCount(), 1u);
    Frames(5, 1, 1);
    EXPECT_EQ(counter.hits, 0);  // still paused
    scheduler->UnpauseMethod(&counter, counter.Call());
    // Scaled time stands still here, so this hit can come only from the unscaled base given in the
    // first call.
    Frames(1, 0, 0.5f);  // unscaled time base kept, new interval 0.5
    EXPECT_EQ(counter.hits, 1);
}

TEST_F(SchedulerTest, RescheduleOfPendingOneShotRunsItOnceAfterTheNewInterval) {
    scheduler->CallMethodWithDelay(&counter, counter.Call(), 5.0f, false);
    scheduler->ScheduleMethod(&counter, counter.Call(), 1.0f, false);
    // 0.9 stays below the new interval of 1.0; the next frame makes 1.1 and fires. The old delay
    // of 5.0 no longer counts, but the task remains a one-shot.
    Frames(1, 0.9f, 0.9f);
    EXPECT_EQ(counter.hits, 0);
    Frames(1, 0.2f, 0.2f);
    EXPECT_EQ(counter.hits, 1);
    Frames(10, 1, 1);
    EXPECT_EQ(counter.hits, 1);
    EXPECT_EQ(scheduler->LiveCount(), 0u);
}

TEST_F(SchedulerTest, DelayedCallsWithTheSameCallAreSeparateTasks) {
    // Unlike ScheduleMethod, a delayed call doesn't merge with an equal one.
    scheduler->CallMethodWithDelay(&counter, counter.Call(), 0.1f, false);
    scheduler->CallMethodWithDelay(&counter, counter.Call(), 0.1f, false);
    Frames(3, 0.1f, 0.1f);
    EXPECT_EQ(counter.hits, 2);
}

TEST_F(SchedulerTest, UnevenFramesCarryTheRemainderAndFireOncePerFrame) {
    scheduler->ScheduleMethod(&counter, counter.Call(), 1.0f, false);
    scheduler->Update(0.6f, 0.6f);
    EXPECT_EQ(counter.hits, 0);
    scheduler->Update(0.6f, 0.6f);  // 1.2 s
    EXPECT_EQ(counter.hits, 1);
    // The hit at 1.2 s left 0.2 over; 0.6 more makes 0.8, which is short of the interval, and the
    // frame after that reaches 1.4.
    scheduler->Update(0.6f, 0.6f);
    EXPECT_EQ(counter.hits, 1);
    scheduler->Update(0.6f, 0.6f);  // 2.4 s
    EXPECT_EQ(counter.hits, 2);

    // A 3.5 s frame still fires once; the backlog is worked off one firing per frame.
    Counter slow;
    scheduler->ScheduleMethod(&slow, slow.Call(), 1.0f, false);
    scheduler->Update(3.5f, 3.5f);
    EXPECT_EQ(slow.hits, 1);
    // After the first hit 2.5 s remain. Two frames of zero length bring it to 1.5 and 0.5 with a
    // hit each, and the third finds less than one interval.
    scheduler->Update(0, 0);
    scheduler->Update(0, 0);
    EXPECT_EQ(slow.hits, 3);
    scheduler->Update(0, 0);
    EXPECT_EQ(slow.hits, 3);
}

TEST_F(SchedulerTest, ScaledTasksStandStillAtTimeScaleZero) {
    Counter unscaled, immediate;
    scheduler->CallMethodWithDelay(&counter, counter.Call(), 2.0f, false);
    scheduler->CallMethodWithDelay(&unscaled, unscaled.Call(), 2.0f, true);
    scheduler->CallMethodFromMainThread(&immediate, immediate.Call());
    Frames(1, 0, 1);
    EXPECT_EQ(immediate.hits, 1);  // a delay of 0 runs even on a stopped clock
    Frames(5, 0, 1);
    EXPECT_EQ(counter.hits, 0);
    EXPECT_EQ(unscaled.hits, 1);
}

TEST_F(SchedulerTest, EngineFramesDriveTheSchedulerWithTheEngineTimeScale) {
    loom::TestDriver driver(0.25);
    auto driven = std::make_shared<Scheduler>();
    driven->EnsureAttached();
    Counter scaled, unscaled;
    driven->CallMethodWithDelay(&scaled, scaled.Call(), 0.5f, false);
    driven->CallMethodWithDelay(&unscaled, unscaled.Call(), 0.5f, true);
    // The scale is set through a static call, so it has to go back to 1, as done below, before
    // scaled tasks move again.
    loom::Time::SetTimeScale(0);
    driver.RunFrames(4);
    EXPECT_EQ(scaled.hits, 0);
    EXPECT_EQ(unscaled.hits, 1);
    loom::Time::SetTimeScale(1);
    driver.RunFrames(4);
    EXPECT_EQ(scaled.hits, 1);
}

TEST_F(SchedulerTest, UnschedulingATaskJustAddedKeepsItFromFiring) {
    Counter other;
    scheduler->ScheduleMethod(&counter, counter.Call());
    scheduler->ScheduleMethod(&other, other.Call());
    scheduler->UnscheduleMethod(&counter, counter.Call());
    auto task = scheduler->CallMethodWithDelay(&counter, counter.Call(), 0, false);
    scheduler->UnscheduleTask(task);
    Frames(3, 0.1f, 0.1f);
    EXPECT_EQ(counter.hits, 0);
    EXPECT_EQ(other.hits, 3);
    scheduler->UnscheduleAllMethodForTarget(&other);
    scheduler->UnscheduleAllMethodForTarget(&other);
    Frames(2, 0.1f, 0.1f);
    EXPECT_EQ(other.hits, 3);
    EXPECT_EQ(scheduler->LiveCount(), 0u);
}

TEST_F(SchedulerTest, UnscheduleDuringTheWalkTakesEffectNextUpdate) {
    Counter later;
    Counter first;
    // first is scheduled ahead of later, so in frame 1 the removal comes before later's turn.
    // later still fires in that frame and is gone in frame 2.
    scheduler->ScheduleMethod(&first, Action([&] {
        first.Hit();
        scheduler->UnscheduleAllMethodForTarget(&later);
    }));
    scheduler->ScheduleMethod(&later, later.Call());
    Frames(2, 0.1f, 0.1f);
    EXPECT_EQ(later.hits, 1);
}

TEST_F(SchedulerTest, UnscheduleOfAFiredOrRemovedTaskIsHarmless) {
    auto task = scheduler->CallMethodWithDelay(&counter, counter.Call(), 0, false);
    Frames(2, 0.1f, 0.1f);
    scheduler->UnscheduleTask(task);
    scheduler->UnscheduleTask(task);
    // A null task is accepted as well; other firing in both frames shows that the stale removals
    // hit nothing else.
    scheduler->UnscheduleTask(nullptr);
    Counter other;
    scheduler->ScheduleMethod(&other, other.Call());
    Frames(2, 0.1f, 0.1f);
    EXPECT_EQ(counter.hits, 1);
    EXPECT_EQ(other.hits, 2);
}

TEST_F(SchedulerTest, PausedTaskKeepsItsRemainingTime) {
    auto task = scheduler->CallMethodWithDelay(&counter, counter.Call(), 1.0f, false);
    // 0.25 of 1.0 is used, 0.75 is left, and ten paused frames take nothing from it. After
    // unpausing, two frames leave 0.25 and the third fires.
    Frames(1, 0.25f, 0.25f);
    scheduler->PauseAllMethodForTarget(&counter);
    Frames(10, 0.25f, 0.25f);
    EXPECT_FLOAT_EQ(task->GetRemainingTime(), 0.75f);
    scheduler->UnpauseAllMethodForTarget(&counter);
    Frames(2, 0.25f, 0.25f);
    EXPECT_EQ(counter.hits, 0);
    Frames(1, 0.25f, 0.25f);
    EXPECT_EQ(counter.hits, 1);
}

TEST_F(SchedulerTest, EmptyTargetOrCallNeverFires) {
    int hits = 0;
    scheduler->ScheduleMethod(nullptr, Action([&] { ++hits; }));
    scheduler->ScheduleMethod(&counter, Action());
    Frames(3, 1, 1);
    EXPECT_EQ(hits, 0);
    // Such tasks are kept and counted, but skipped when due.
    EXPECT_EQ(scheduler->LiveCount(), 2u);
}

TEST_F(SchedulerTest, OneShotTaskOfASecondSchedulerLeavesThatScheduler) {
    auto second = std::make_shared<Scheduler>(false);
    // The installed instance is the fixture's scheduler, so second has to clean up its own list
    // and not that of the shared instance.
    ASSERT_NE(Scheduler::InstanceIfExist().get(), second.get());
    second->CallMethodWithDelay(&counter, counter.Call(), 0, false);
    for (int i = 0; i < 5; ++i) second->Update(0.1f, 0.1f);
    EXPECT_EQ(counter.hits, 1);
    EXPECT_EQ(second->LiveCount(), 0u);
}

TEST_F(SchedulerTest, ThrowingCallIsLoggedAndTheTasksAfterItStillRun) {
    loom::LogCapture capture;
    Counter after;
    int thrown = 0;
    // Update has to catch the exception and log it, since one escaping would end the test and skip
    // the later task.
    scheduler->CallMethodWithDelay(&counter, Action([&] {
        ++thrown;
        throw std::runtime_error("boom");
    }), 0, false);
    scheduler->ScheduleMethod(&after, after.Call());
    Frames(3, 0.1f, 0.1f);
    EXPECT_EQ(thrown, 1);  // queued for removal before it ran
    EXPECT_EQ(after.hits, 3);
    EXPECT_EQ(capture.Count(loom::LogLevel::Error, "boom"), 1u);
}

TEST_F(SchedulerTest, OneShotCallMayScheduleItsOwnSuccessor) {
    int runs = 0;
    // Declared before it is assigned, because the lambda captures again by reference to schedule
    // itself. Runs 1 and 2 schedule a successor, run 3 doesn't, and the spare frames show the
    // chain has ended.
    Action again;
    again = Action([&] {
        if (++runs < 3) scheduler->CallMethodWithDelay(&counter, again, 0, false);
    });
    scheduler->CallMethodWithDelay(&counter, again, 0, false);
    Frames(5, 0.1f, 0.1f);
    EXPECT_EQ(runs, 3);
}

TEST_F(SchedulerTest, CallsPostedFromOtherThreadsRunOnTheMainThreadAtTheNextUpdate) {
    constexpr int kThreads = 4, kPerThread = 250;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kPerThread; ++i) scheduler->CallMethodFromMainThread(&counter, counter.Call());
        });
    // Joining first makes sure that the 4 * 250 = 1000 calls are posted before the single Update
    // that runs them.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(counter.hits, 0);
    scheduler->Update(0, 0);
    EXPECT_EQ(counter.hits, kThreads * kPerThread);
    for (auto id : counter.threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(SchedulerInstanceTest, InstanceIfExistCreatesNothingAndInstanceKeepsOne) {
    Scheduler::SetInstance(nullptr);
    EXPECT_EQ(Scheduler::InstanceIfExist(), nullptr);
    // The driver is made before Instance(), and its frame alone runs the posted call; this test
    // doesn't call Update itself.
    loom::TestDriver driver(0.1);
    auto first = Scheduler::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Scheduler::Instance(), first);
    EXPECT_EQ(Scheduler::InstanceIfExist(), first);
    Counter counter;
    first->CallMethodFromMainThread(&counter, counter.Call());
    driver.RunFrames(1);
    EXPECT_EQ(counter.hits, 1);
    Scheduler::SetInstance(nullptr);
}

}  // namespace
