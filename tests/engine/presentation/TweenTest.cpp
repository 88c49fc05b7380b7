/*
 * Checks the easing curves as pure functions, then drives tweens and sequences through the shared
 * TweenManager by hand-fed time steps. Each tween is built with a getter and setter lambda over a
 * local variable, so a test advances the clock and reads that variable or a callback counter. No
 * real time passes, which makes values at a given moment exact to a small tolerance. Because the
 * manager is one shared object, tests that use it run on a fixture that empties it, while the
 * curve tests need no such state.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace loom;

// Empties the shared manager on both sides of each test. Tweens hold lambdas that capture a test's
// locals by reference, so one left running would write to dead stack variables during a later
// test's update.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { TweenManager::Shared().Clear(); }
    void TearDown() override { TweenManager::Shared().Clear(); }
    // Feeds the same delta as scaled and unscaled time, so a test about time scale has to call
    // Update itself. With frames above 1 the delta is repeated, not divided: Step(0.5f, 101)
    // advances 50.5 seconds.
    static void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) TweenManager::Shared().Update(dt, dt);
    }
};

// One row of the curve table: t is progress from 0 to 1, and expected is the eased progress, not a
// tweened value.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(Ease, ValuesAtKnownProgress) {
    // Expected values come from the closed formulas. InOutQuad at 0.25 is still in its first half,
    // 2 * 0.25 * 0.25 = 0.125. InBack is written in terms of kBackOvershoot, so it follows a
    // change to that constant.
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InSine, 0.5f, 1 - std::cos(kPi / 4)},
        {Ease::OutSine, 0.5f, std::sin(kPi / 4)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InBack, 0.5f, (kBackOvershoot + 1) * 0.125f - kBackOvershoot * 0.25f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutCubic, 0.5f, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so it relies on contiguous values from 0; a curve added after
    // InOutBounce would not be covered until this bound moves.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto e = static_cast<Ease>(i);
        EXPECT_FLOAT_EQ(EvaluateEase(e, 0), 0) << EaseName(e);
        EXPECT_FLOAT_EQ(EvaluateEase(e, 1), 1) << EaseName(e);
        // The name must also lead back to the same curve, so two curves sharing a name would fail
        // here.
        EXPECT_EQ(EaseFromName(EaseName(e)), e);
    }
}

TEST(Ease, BackOvershootsAndElasticFollowsAmplitudeAndPeriod) {
    // Out-back passes above 1 before settling.
    float peak = 0;
    for (int i = 1; i < 100; ++i) peak = std::max(peak, EvaluateEase(Ease::OutBack, i / 100.0f));
    EXPECT_GT(peak, 1.05f);
    // Elastic out with amplitude 1 and period 1: a single swing, its first crossing of 1 is at t = 0.25.
    EXPECT_NEAR(EvaluateEase(Ease::OutElastic, 0.25f, 1, 1), 1.0f, 1e-5f);
    // A larger amplitude swings further past 1.
    float a1 = 0, a2 = 0;
    // Both amplitudes use the same short period, 0.3, so the peaks differ through amplitude alone.
    for (int i = 1; i < 200; ++i) {
        a1 = std::max(a1, EvaluateEase(Ease::OutElastic, i / 200.0f, 1, 0.3f));
        a2 = std::max(a2, EvaluateEase(Ease::OutElastic, i / 200.0f, 2, 0.3f));
    }
    EXPECT_GT(a2, a1);
}

// The two quarter-second steps use up the delay exactly, leaving the clock at progress 0. Half a
// second later the value is 0.25 * 10 = 2.5, and the last step overshoots the end by 0.1 to show
// that the value stops at 10.
TEST_F(TweenTest, ValueFollowsEaseAtKnownTimesAfterDelay) {
    float v = 0;
    bool started = false, done = false;
    Tweens::To<float>([&] { return v; }, [&](const float& x) { v = x; }, 10.0f, 1.0f)
        .SetEase(Ease::InQuad)
        .SetDelay(0.5f)
        .OnStart([&] { started = true; })
        .OnComplete([&] { done = true; });
    Step(0.25f);
    EXPECT_FALSE(started);
    EXPECT_FLOAT_EQ(v, 0);
    Step(0.25f);  // delay over: progress 0
    EXPECT_TRUE(started);
    Step(0.5f);   // progress 0.5 -> in-quad 0.25
    EXPECT_NEAR(v, 2.5f, 1e-4f);
    EXPECT_FALSE(done);
    Step(0.6f);
    EXPECT_FLOAT_EQ(v, 10);
    EXPECT_TRUE(done);
    // The finished tween has to leave the manager within the same update that completes it.
    EXPECT_EQ(TweenManager::Shared().ActiveCount(), 0);
}

// Halfway from 6 to 10 is 8; a start value captured at creation would give 5 instead.
TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    float v = 0;
    Tweens::To<float>([&] { return v; }, [&](const float& x) { v = x; }, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(1);
    Step(0.5f);
    v = 6;  // changed during the delay
    Step(0.5f);
    Step(0.5f);
    EXPECT_NEAR(v, 8.0f, 1e-4f);
}

// An even number of yoyo cycles finishes back at the start value, an odd number at the target. The
// step of 10 seconds passes all remaining cycles in one update, yet each cycle must still report
// its own step completion.
TEST_F(TweenTest, YoyoWithLoopCountsEndsWhereItShould) {
    struct Case { int loops; float end; int steps; };
    for (Case c : {Case{2, 0.0f, 2}, Case{3, 1.0f, 3}}) {
        TweenManager::Shared().Clear();
        float v = 0;
        int steps = 0, completes = 0;
        Tweens::To<float>([&] { return v; }, [&](const float& x) { v = x; }, 1.0f, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, LoopType::Yoyo)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        Step(0.0f);
        Step(1.25f);  // second cycle runs backwards: 0.75
        EXPECT_NEAR(v, 0.75f, 1e-4f) << c.loops;
        Step(10.0f);
        EXPECT_NEAR(v, c.end, 1e-5f) << c.loops;
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(completes, 1);
    }
}

// After 1.5 seconds both are halfway through their second cycle. Restart begins again from 0 and
// shows 0.5, whereas Incremental adds the finished cycle's change of 1 and shows 1.5, ending at 3
// after three cycles.
TEST_F(TweenTest, RestartAndIncrementalLoops) {
    float a = 0, b = 0;
    Tweens::To<float>([&] { return a; }, [&](const float& x) { a = x; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3);
    Tweens::To<float>([&] { return b; }, [&](const float& x) { b = x; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Incremental);
    Step(0.0f);
    Step(1.5f);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_NEAR(b, 1.5f, 1e-4f);
    Step(5.0f);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 3);
}

TEST_F(TweenTest, EndlessLoopRunsUntilKilledAndCompleteEndsTheCycle) {
    float v = 0;
    int completes = 0;
    Tween& t = Tweens::To<float>([&] { return v; }, [&](const float& x) { v = x; }, 1.0f, 1.0f)
                   .SetEase(Ease::Linear)
                   .SetLoops(-1, LoopType::Yoyo)
                   .OnComplete([&] { ++completes; });
    // From here on the test works through this handle, since it queries the tween after it has
    // ended.
    TweenPtr keep = t.Ref();
    Step(0.0f);
    // Fifty full cycles bring the yoyo back to its start, so the remaining half second runs
    // forwards to 0.5.
    Step(0.5f, 101);  // 50.5 s
    EXPECT_TRUE(keep->IsActive());
    EXPECT_NEAR(v, 0.5f, 1e-3f);
    keep->Complete();
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(keep->IsActive());
}

// One counter serves all three callbacks, so any of them firing after the kill shows up. The kill
// comes before the first update, hence the value must stay 0 too.
TEST_F(TweenTest, KilledTweenNeverCallsBack) {
    float v = 0;
    int calls = 0;
    Tween& t = Tweens::To<float>([&] { return v; }, [&](const float& x) { v = x; }, 1.0f, 1.0f)
                   .OnStart([&] { ++calls; })
                   .OnUpdate([&] { ++calls; })
                   .OnComplete([&] { ++calls; });
    TweenPtr keep = t.Ref();
    keep->Kill();
    Step(2.0f);
    keep->Complete();  // a dead tween stays dead
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(v, 0);

    // Killed from its own start callback: nothing after it.
    int later = 0;
    Tween& u = Tweens::To<float>([&] { return v; }, [&](const float& x) { v = x; }, 1.0f, 1.0f);
    TweenPtr uref = u.Ref();
    u.OnStart([&] { uref->Kill(); }).OnComplete([&] { ++later; });
    // Longer than the tween's duration, so without the kill this same update would go on to
    // completion.
    Step(2.0f);
    EXPECT_EQ(later, 0);

    // Kill with complete jumps to the end and reports completion.
    int completes = 0;
    Tween& w = Tweens::To<float>([&] { return v; }, [&](const float& x) { v = x; }, 5.0f, 1.0f)
                   .OnComplete([&] { ++completes; });
    TweenPtr wref = w.Ref();
    // Leaves the value short of 5, so reaching it below can only come from the completing kill.
    Step(0.1f);
    wref->Kill(true);
    EXPECT_FLOAT_EQ(v, 5);
    EXPECT_EQ(completes, 1);
    Step(1.0f);
    EXPECT_EQ(completes, 1);
}

// The getter and setter dereference weak.lock() without a null check. The liveness predicate given
// to SetTarget must therefore be consulted before either runs, or the step after the reset would
// dereference null.
TEST_F(TweenTest, TweenOfAGoneTargetStopsSilently) {
    auto owner = std::make_shared<float>(0.0f);
    std::weak_ptr<float> weak = owner;
    int completes = 0;
    Tweens::To<float>([weak] { return *weak.lock(); }, [weak](const float& x) { *weak.lock() = x; }, 1.0f, 1.0f)
        .SetTarget(owner.get(), [weak] { return !weak.expired(); })
        .OnComplete([&] { ++completes; });
    Step(0.5f);
    EXPECT_GT(*owner, 0);
    owner.reset();
    Step(1.0f);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(TweenManager::Shared().ActiveCount(), 0);
}

TEST_F(TweenTest, KillByTargetAndIdAndPause) {
    // Only the address matters: the target acts as an identity to look tweens up by, and the int
    // is never read.
    int key = 0;
    float a = 0, b = 0;
    Tween& ta = Tweens::To<float>([&] { return a; }, [&](const float& x) { a = x; }, 1.0f, 1.0f).SetTarget(&key);
    Tweens::To<float>([&] { return b; }, [&](const float& x) { b = x; }, 1.0f, 1.0f).SetId("moveaction");
    TweenPtr aref = ta.Ref();
    EXPECT_TRUE(TweenManager::Shared().IsTweening(&key));
    EXPECT_EQ(Tweens::KillTweensOf(&key), 1);
    EXPECT_EQ(Tweens::Kill("moveaction"), 1);
    EXPECT_FALSE(TweenManager::Shared().IsTweening(&key));

    float c = 0;
    Tween& tc = Tweens::To<float>([&] { return c; }, [&](const float& x) { c = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    TweenPtr cref = tc.Ref();
    Step(0.0f);
    Step(0.5f);
    cref->Pause();
    // Time spent paused must not be made up later: after Play, a quarter second moves the value
    // from 0.5 to 0.75.
    Step(5.0f);
    EXPECT_NEAR(c, 0.5f, 1e-4f);
    cref->Play();
    Step(0.25f);
    EXPECT_NEAR(c, 0.75f, 1e-4f);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    float scaled = 0, unscaled = 0;
    Tweens::To<float>([&] { return scaled; }, [&](const float& x) { scaled = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::To<float>([&] { return unscaled; }, [&](const float& x) { unscaled = x; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUnscaled();
    TweenManager::Shared().Update(0, 0);
    TweenManager::Shared().Update(0.1f, 0.5f);  // time scale 0.2
    EXPECT_NEAR(scaled, 0.1f, 1e-4f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
}

// Timeline: the first move spans 0 to 1, the joined one starts with it and ends at 2, the interval
// reaches 2.5, and the last move runs to 3.5. InsertCallback takes an absolute time, so "half"
// fires at 0.5 although added last.
TEST_F(TweenTest, SequencePlacesAppendJoinInsertIntervalAndCallbacks) {
    float x = 0, y = 0;
    std::vector<std::string> log;
    Sequence& s = Tweens::NewSequence();
    s.Append(Tweens::To<float>([&] { return x; }, [&](const float& v) { x = v; }, 1.0f, 1.0f).SetEase(Ease::Linear))
        .Join(Tweens::To<float>([&] { return y; }, [&](const float& v) { y = v; }, 2.0f, 2.0f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback([&] { log.push_back("after-interval"); })
        .Append(Tweens::To<float>([&] { return x; }, [&](const float& v) { x = v; }, 3.0f, 1.0f).SetEase(Ease::Linear))
        .InsertCallback(0.5f, [&] { log.push_back("half"); });
    s.OnComplete([&] { log.push_back("done"); });
    EXPECT_FLOAT_EQ(s.Duration(), 3.5f);
    EXPECT_EQ(TweenManager::Shared().ActiveCount(), 1);  // children belong to the sequence
    Step(0.0f);
    Step(0.5f);
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    EXPECT_NEAR(y, 0.5f, 1e-4f);
    ASSERT_EQ(log.size(), 1u);
    Step(2.0f);  // 2.5: interval over; the last move starts from x = 1
    EXPECT_NEAR(x, 1.0f, 1e-4f);
    EXPECT_NEAR(y, 2.0f, 1e-4f);
    EXPECT_EQ(log.back(), "after-interval");
    // Halfway from 1 to 3. The last move's start is read when its turn comes, as x was still 0
    // when the sequence was built.
    Step(0.5f);
    EXPECT_NEAR(x, 2.0f, 1e-4f);
    Step(5.0f);
    EXPECT_FLOAT_EQ(x, 3);
    EXPECT_EQ(log.back(), "done");
    EXPECT_EQ(log.size(), 3u);
}

// A single update passes both children. The first must finish at 10 before the relative one reads
// its start, giving 10 + 5 = 15; reading it early would give 5.
TEST_F(TweenTest, SequenceJumpingPastSeveralStepsAppliesThemInOrder) {
    float v = 0;
    auto get = [&] { return v; };
    auto set = [&](const float& x) { v = x; };
    Sequence& s = Tweens::NewSequence();
    s.Append(Tweens::To<float>(get, set, 10.0f, 0.1f)).Append(Tweens::To<float>(get, set, 5.0f, 0.1f).SetRelative());
    Step(0.0f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(v, 15);
}

TEST_F(TweenTest, SequenceLoopsAndKilledSequenceStopsItsChildren) {
    float v = 0;
    int callbacks = 0;
    Sequence& s = Tweens::NewSequence();
    s.Append(Tweens::To<float>([&] { return v; }, [&](const float& x) { v = x; }, 1.0f, 1.0f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++callbacks; })
        .SetLoops(3, LoopType::Restart);
    TweenPtr ref = s.Ref();
    Step(0.0f);
    // Crosses the end of the first cycle, so the trailing callback must fire exactly once, neither
    // lost nor repeated at the wrap.
    Step(1.25f);  // second cycle restarted from 0
    EXPECT_NEAR(v, 0.25f, 1e-4f);
    EXPECT_EQ(callbacks, 1);
    ref->Kill();
    Step(5.0f);
    EXPECT_NEAR(v, 0.25f, 1e-4f);
    EXPECT_EQ(callbacks, 1);
}

// The call is due between the second step's start at 0.2 and its end at 0.4, so it need not land
// on a frame boundary.
TEST_F(TweenTest, DelayedCallRunsOnceAfterItsDelay) {
    int calls = 0;
    Tweens::DelayedCall(0.3f, [&] { ++calls; });
    Step(0.2f);
    EXPECT_EQ(calls, 0);
    Step(0.2f);
    EXPECT_EQ(calls, 1);
    Step(1.0f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
