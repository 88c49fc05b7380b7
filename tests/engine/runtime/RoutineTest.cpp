/*
 * Tests coroutines that components own and the engine resumes. StartRoutine runs a routine up to
 * its first suspension, and each later frame resumes it if its wait is over. Log entries carry the
 * frame number, so the comparisons check timing as well as order. A routine can await another one,
 * whose end or exception then reaches the awaiting routine. Disabling, deactivating or destroying
 * the owner ends its routines for good.
 */
#include "engine/runtime/Routine.h"
#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using loom::NextFrame;
using loom::Routine;
using loom::SceneObject;

using Log = std::vector<std::string>;

// Records the frame of each step of its routines.
class Host : public loom::Component {
public:
    Log log;
    // Gives entries such as step1@1. The frame count is 0 until the driver runs its first frame,
    // so @0 marks work done directly inside StartRoutine.
    void Note(const std::string& s) { log.push_back(s + "@" + std::to_string(loom::Time::FrameCount())); }

    // Suspends once per step, so Steps(2) started at frame 0 logs its end in frame 2.
    Routine Steps(int n) {
        for (int i = 0; i < n; ++i) {
            Note("step" + std::to_string(i));
            co_await NextFrame{};
        }
        Note("end");
    }
    Routine Child() {
        Note("child-a");
        co_await NextFrame{};
        Note("child-b");
    }
    Routine Parent() {
        Note("parent-a");
        co_await Child();
        Note("parent-b");
        co_await Instant();
        Note("parent-c");
    }
    Routine Instant() {
        Note("instant");
        co_return;
    }
    Routine Scaled(float s) {
        co_await loom::WaitSeconds{s};
        Note("scaled");
    }
    Routine Realtime(float s) {
        co_await loom::WaitSecondsRealtime{s};
        Note("realtime");
    }
    // The flag is read through the pointer at each check, so the caller's variable must live as
    // long as the routine waits. Finishing takes a true value first and a false one after it.
    Routine Until(const bool* flag) {
        co_await loom::WaitUntil{[flag] { return *flag; }};
        Note("until");
        co_await loom::WaitWhile{[flag] { return *flag; }};
        Note("while");
    }
    Routine Throws() {
        // Suspending first makes the exception appear while a frame runs, not inside StartRoutine.
        co_await NextFrame{};
        throw std::runtime_error("bad step");
    }
    Routine CatchesChild() {
        try {
            // The child's exception comes out of the co_await expression, so an ordinary try block
            // around it can catch it.
            co_await Throws();
        } catch (const std::exception& e) {
            Note(std::string("caught ") + e.what());
        }
    }
};

struct RoutineFixture : ::testing::Test {
    loom::TestDriver driver;
    // Members are initialised in the order they are declared, so the driver already exists when
    // this creates the object.
    Host* host = SceneObject::Create("Host")->AddComponent<Host>();
};

TEST_F(RoutineFixture, FirstStepRunsInsideStartThenOncePerFrame) {
    auto ref = host->StartRoutine(host->Steps(2));
    EXPECT_EQ(host->log, (Log{"step0@0"}));
    EXPECT_TRUE(host->IsRoutineRunning(ref));
    driver.RunFrames(3);
    EXPECT_EQ(host->log, (Log{"step0@0", "step1@1", "end@2"}));
    EXPECT_FALSE(host->IsRoutineRunning(ref));
}

TEST_F(RoutineFixture, NestedRoutineRunsAtOnceAndResumesItsParent) {
    host->StartRoutine(host->Parent());
    EXPECT_EQ(host->log, (Log{"parent-a@0", "child-a@0"}));
    driver.RunFrames(2);
    // The child ends in frame 1 and its parent goes on in that same frame. Instant never suspends,
    // so awaiting it costs no frame either and parent-c is also logged at 1.
    EXPECT_EQ(host->log, (Log{"parent-a@0", "child-a@0", "child-b@1", "parent-b@1", "instant@1", "parent-c@1"}));
}

TEST_F(RoutineFixture, StopOneOrAllAndStopOnDisableOrDestroy) {
    auto a = host->StartRoutine(host->Steps(10));
    auto b = host->StartRoutine(host->Steps(10));
    host->StopRoutine(a);
    driver.RunFrames(1);
    EXPECT_EQ(host->log.size(), 3u) << "two first steps, then b only";
    EXPECT_TRUE(host->IsRoutineRunning(b));

    host->SetEnabled(false);
    // The routine is gone as soon as SetEnabled returns, with no frame in between.
    EXPECT_FALSE(host->IsRoutineRunning(b));
    host->SetEnabled(true);
    driver.RunFrames(2);
    EXPECT_EQ(host->log.size(), 3u) << "re-enabling does not bring it back";

    host->StartRoutine(host->Steps(10));
    host->Owner().GetTransform();  // still there
    auto* parent = SceneObject::Create("P");
    host->Owner().SetParent(parent);
    parent->SetActive(false);  // deactivating an ancestor stops it too
    // Taken after the deactivation, so any growth over the next two frames would mean that the
    // routine had survived.
    std::size_t before = host->log.size();
    parent->SetActive(true);
    driver.RunFrames(2);
    EXPECT_EQ(host->log.size(), before);

    auto c = host->StartRoutine(host->Steps(10));
    // The host sits below this parent and goes with it while a routine is still pending. From the
    // next frame on, the host pointer must not be used.
    loom::Destroy(parent);
    driver.RunFrames(1);
    EXPECT_EQ(driver.GetEngine().ActiveScene().RootCount(), 0u);
    (void)c;
}

TEST_F(RoutineFixture, RefusedOnAnInactiveComponentAllowedFromAwake) {
    host->SetEnabled(false);
    // The returned reference tests false and not even the first step runs, as the empty log shows.
    EXPECT_FALSE(host->StartRoutine(host->Steps(1)));
    EXPECT_TRUE(host->log.empty());

    // Awake runs inside AddComponent, before the component has seen a frame. A routine started
    // there is accepted and logs its first step at frame 0.
    struct Early : Host {
        void Awake() override { StartRoutine(Steps(3)); }
    };
    auto* early = SceneObject::Create("Early")->AddComponent<Early>();
    driver.RunFrames(1);
    EXPECT_EQ(early->log, (Log{"step0@0", "step1@1"}));
}

TEST_F(RoutineFixture, ScaledWaitHoldsAtTimeScaleZeroWhileRealtimeGoesOn) {
    driver.SetStep(0.1);
    host->StartRoutine(host->Scaled(0.5f));
    host->StartRoutine(host->Realtime(0.5f));
    // With 0.1 s steps the realtime wait of 0.5 s ends in frame 5. The scaled wait gains nothing
    // during the first ten frames, then needs five more at scale 1 and ends in frame 15.
    loom::Time::SetTimeScale(0);
    driver.RunFrames(10);
    EXPECT_EQ(host->log, (Log{"realtime@5"}));
    loom::Time::SetTimeScale(1);
    driver.RunFrames(5);
    EXPECT_EQ(host->log, (Log{"realtime@5", "scaled@15"}));
}

TEST_F(RoutineFixture, RealtimeWaitCountsTimeTheDriverAdvanced) {
    host->StartRoutine(host->Realtime(5.0f));
    // Moves the clock without running a frame, so the five seconds are already over when frame 1
    // checks the wait.
    driver.AdvanceTime(10);
    driver.RunFrames(1);
    EXPECT_EQ(host->log, (Log{"realtime@1"}));
}

TEST_F(RoutineFixture, WaitUntilAndWhile) {
    bool flag = true;
    host->StartRoutine(host->Until(&flag));
    EXPECT_EQ(host->log, (Log{"until@0"})) << "a condition already met does not wait";
    driver.RunFrames(2);
    EXPECT_EQ(host->log.size(), 1u);
    // WaitWhile held through frames 1 and 2 because the flag was true. The change is noticed only
    // when frame 3 checks it.
    flag = false;
    driver.RunFrames(1);
    EXPECT_EQ(host->log, (Log{"until@0", "while@3"}));
}

TEST_F(RoutineFixture, ExceptionEndsTheRoutineOrReachesItsParent) {
    auto ref = host->StartRoutine(host->Throws());
    driver.RunFrames(1);
    EXPECT_FALSE(host->IsRoutineRunning(ref));
    // The first routine ended in frame 1 with its exception uncaught, and the frame loop went on.
    // This one starts at frame count 1, so its child throws in frame 2.
    host->StartRoutine(host->CatchesChild());
    driver.RunFrames(1);
    EXPECT_EQ(host->log, (Log{"caught bad step@2"}));
}

TEST_F(RoutineFixture, RoutineThatStopsItselfOrDisablesItsOwner) {
    // The steps go 1 at the start, 2 in frame 1 and 3 in frame 2, where the stop is requested but
    // the code runs on to its next co_await. The second object never sets self, so StopRoutine has
    // nothing to stop; it deactivates its owner in frame 3 and ends at 4.
    struct SelfStopper : loom::Component {
        loom::RoutineRef self;
        int steps = 0;
        Routine Run() {
            for (;;) {
                ++steps;
                co_await NextFrame{};
                if (steps == 2) StopRoutine(self);
                if (steps == 3) Owner().SetActive(false);
            }
        }
    };
    auto* s = SceneObject::Create("S")->AddComponent<SelfStopper>();
    s->self = s->StartRoutine(s->Run());
    driver.RunFrames(5);
    EXPECT_EQ(s->steps, 3) << "the stopping step runs on to its next suspension, then no more";
    auto* t = SceneObject::Create("T")->AddComponent<SelfStopper>();
    t->StartRoutine(t->Run());
    driver.RunFrames(5);
    EXPECT_EQ(t->steps, 4);
    EXPECT_FALSE(t->Owner().ActiveSelf());
}

}  // namespace

namespace {

// Makes the destruction of a coroutine frame visible: a local of a suspended routine is destroyed
// only when its frame is.
struct Counted {
    int* destroyed;
    ~Counted() { ++*destroyed; }
};

struct Nester : loom::Component {
    // The locals point to this field, so their frames have to be destroyed while the component
    // still exists.
    int destroyed = 0;
    loom::Routine Inner() {
        Counted local{&destroyed};
        // Never finishes by itself, so only a stop or the owner's end can release this frame.
        for (;;) co_await loom::NextFrame{};
    }
    loom::Routine Outer() {
        Counted local{&destroyed};
        co_await Inner();
    }
};

TEST(Routines, StoppingAParentDestroysItsSuspendedChildFrame) {
    loom::TestDriver driver;
    auto* n = loom::SceneObject::Create("N")->AddComponent<Nester>();
    auto ref = n->StartRoutine(n->Outer());
    driver.RunFrames(2);
    EXPECT_EQ(n->destroyed, 0);
    n->StopRoutine(ref);
    // Checked without running a frame: stopping the outer routine destroys its own frame and the
    // inner one it was awaiting, each holding one Counted.
    EXPECT_EQ(n->destroyed, 2) << "both frames' locals are gone";
    n->StartRoutine(n->Outer());
    loom::Destroy(&n->Owner());
    driver.RunFrames(1);  // the owner's destruction takes the routine with it
}

}  // namespace
