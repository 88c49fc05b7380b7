/*
 * Checks how ThreadDispatcher tells the main thread from others and when it attaches a thread to
 * the native side around a call. The fixture installs a counting attacher between two resets of
 * the dispatcher's static state, so each test starts uninitialized. Tests run CheckThreadAttach on
 * a short-lived second thread, then compare the attacher's counters and its per-thread flag on the
 * test thread. The counters show whether attach and detach calls stay paired, also when the call
 * throws or nests.
 */
#include "core/runtime/ThreadDispatcher.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/runtime/SceneObject.h"
#include "engine/runtime/TestDriver.h"

using Modules::General::INativeThreadAttacher;
using Modules::General::ThreadDispatcher;

namespace {

// Counts attachments like a VM: a thread attached already is not attached again.
struct CountingAttacher : INativeThreadAttacher {
    std::atomic<int> attached{0}, detached{0};
    bool AttachCurrentThread() override {
        // False means this call attached nothing, so the caller has nothing to undo; the counter
        // stays put for nested calls.
        if (current) return false;
        current = true;
        ++attached;
        return true;
    }
    void DetachCurrentThread() override {
        current = false;
        ++detached;
    }
    // One flag per thread, not per attacher: each new std::thread starts with false. A test can
    // also set it by hand to play a thread that was attached elsewhere.
    static inline thread_local bool current = false;
};

class ThreadDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ThreadDispatcher::ResetForTests();
        ThreadDispatcher::SetNativeThreadAttacher(&attacher);
    }
    void TearDown() override {
        // The attacher is a fixture member, so the dispatcher's pointer to it is cleared before
        // the fixture is destroyed.
        ThreadDispatcher::SetNativeThreadAttacher(nullptr);
        ThreadDispatcher::ResetForTests();
    }
    template <class F>
    static void OnOtherThread(F&& f) {
        std::thread thread(std::forward<F>(f));
        // Joining before returning lets tests read the captured locals without locks.
        thread.join();
    }
    CountingAttacher attacher;
};

TEST_F(ThreadDispatcherTest, BeforeInitializeEveryThreadIsMainAndNothingAttaches) {
    bool other = false;
    int ran = 0;
    OnOtherThread([&] {
        other = ThreadDispatcher::IsMainThread();
        ThreadDispatcher::CheckThreadAttach([&] { ++ran; });
    });
    EXPECT_TRUE(other);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(attacher.attached, 0);
}

TEST_F(ThreadDispatcherTest, AfterInitializeOtherThreadsAttachAroundTheCall) {
    loom::TestDriver driver;
    ThreadDispatcher::Initialize();
    // The repeated call must leave this thread the main one and add no attachment.
    ThreadDispatcher::Initialize();
    EXPECT_NE(loom::SceneObject::Find("ThreadDispatcher"), nullptr);
    EXPECT_TRUE(ThreadDispatcher::IsMainThread());
    ThreadDispatcher::CheckThreadAttach([] {});
    EXPECT_EQ(attacher.attached, 0);

    bool other = true;
    // Starts at -1 so that a callback which never ran can't pass; inside the call the value is 1
    // attached - 0 detached = 1.
    int attachedDuringCall = -1;
    bool rethrown = false;
    OnOtherThread([&] {
        other = ThreadDispatcher::IsMainThread();
        ThreadDispatcher::CheckThreadAttach([&] { attachedDuringCall = attacher.attached - attacher.detached; });
        try {
            ThreadDispatcher::CheckThreadAttach([] { throw std::runtime_error("native call failed"); });
        } catch (const std::runtime_error&) {
            rethrown = true;
        }
    });
    EXPECT_FALSE(other);
    EXPECT_EQ(attachedDuringCall, 1);
    EXPECT_TRUE(rethrown);
    EXPECT_EQ(attacher.attached, 2);
    // Two outer calls give two pairs, so the call that threw was detached as well before its
    // exception reached the catch.
    EXPECT_EQ(attacher.detached, 2);
}

TEST_F(ThreadDispatcherTest, OnlyThreadsItAttachedAreDetached) {
    loom::TestDriver driver;
    ThreadDispatcher::Initialize();
    // Each flag starts at the opposite of its expected value, so a callback that is skipped fails
    // the test.
    bool attachedAfterInner = false, attachedAfterOuter = true, stillAttachedByTheVm = false;
    OnOtherThread([&] {
        // Nested calls: the inner one finds the thread attached and leaves it so.
        ThreadDispatcher::CheckThreadAttach([&] {
            ThreadDispatcher::CheckThreadAttach([] {});
            attachedAfterInner = CountingAttacher::current;
        });
        attachedAfterOuter = CountingAttacher::current;
        // A thread the VM attached itself stays attached.
        CountingAttacher::current = true;
        ThreadDispatcher::CheckThreadAttach([] {});
        stillAttachedByTheVm = CountingAttacher::current;
    });
    EXPECT_TRUE(attachedAfterInner);
    EXPECT_FALSE(attachedAfterOuter);
    EXPECT_TRUE(stillAttachedByTheVm);
    // Three calls on one thread give one pair: the outer call attaches, while the inner one and
    // the last one find the flag already true.
    EXPECT_EQ(attacher.attached, 1);
    EXPECT_EQ(attacher.detached, 1);
}

}  // namespace
