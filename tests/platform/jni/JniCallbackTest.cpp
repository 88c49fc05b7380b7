/*
 * Checks how C++ delegates, wrapped as Java callback proxies, are reached from the Java plug-in. A
 * test keeps a proxy under a name on the Java side, has it fired, and compares what the delegate
 * wrote together with the name of the thread it ran on. A time of -1 delivers inside the plug-in's
 * own call, while a positive time hands delivery to the scheduler, so those tests must run frames
 * before looking. The activity and popup tests go through a bridge installed as the current one,
 * which they clear again at the end because it is shared by the process.
 */
#include <sstream>
#include <thread>

#include "core/runtime/Scheduler.h"
#include "engine/runtime/TestDriver.h"
#include "engine/runtime/Time.h"
#include "platform/qbkit/JniNativeBridge.h"
#include "platform/qbkit/QbActivity.h"
#include "platform/qbkit/QbApplicationStateRegister.h"
#include "tests/platform/jni/JniTestSupport.h"

namespace {

using namespace jni_test;
using QbKitShapes::S;
using QbKitShapes::Strings;

// Quotes keep an empty text visible: it prints as '' and not as nothing.
std::string Text(const S& s) { return "'" + s + "'"; }
std::string Text(int v) { return std::to_string(v); }
std::string Text(bool v) { return v ? "true" : "false"; }
std::string Text(const Strings& v) {
    std::string out = "[";
    for (const auto& s : v) out += Text(s) + ";";
    return out + "]";
}

// A proxy of the form taking A..., whose delegate writes what it received into `seen`.
template <class... A>
QbAndroidCallbackProxy Recording(std::string& seen, float time = -1) {
    // The delegate holds `seen` by reference, so the string must live as long as the proxy can be
    // fired. Each delivery replaces the text, and the thread name is taken inside the delegate,
    // where it names the delivering thread.
    return QbAndroidJavaCallback::ProxyCallback(std::function<void(A...)>([&seen](A... values) {
        std::string out;
        ((out += Text(values) + " "), ...);
        seen = out + "@" + CurrentJavaThreadName();
    }), time);
}

using CallbackTest = JniTest;

TEST_F(CallbackTest, EveryFormDeliversItsArgumentsInsideThePluginsCall) {
    struct Case {
        // Default arguments are not part of a function pointer's type, so a call through this
        // pointer has to pass the time itself.
        QbAndroidCallbackProxy (*make)(std::string&, float);
        std::vector<Argument> arguments;
        std::string expected;
    };
    // The length of 3 is needed for `c`: built from the literal alone, the string would end at the
    // NUL and hold just "c". `b` covers a letter outside ASCII.
    const std::optional<std::string> a = "a", b = "Ğ", c = std::string("c\0d", 3);
    const Case cases[] = {
        {&Recording<>, {}, ""},
        {&Recording<S>, {a}, "'a' "},
        {&Recording<S, bool>, {a, true}, "'a' true "},
        {&Recording<S, int>, {a, -7}, "'a' -7 "},
        {&Recording<S, S>, {a, b}, "'a' 'Ğ' "},
        {&Recording<S, S, bool, bool>, {a, b, false, true}, "'a' 'Ğ' false true "},
        {&Recording<bool>, {true}, "true "},
        {&Recording<int>, {2147483647}, "2147483647 "},
        {&Recording<S, S, S, int>, {a, b, c, 3}, "'a' 'Ğ' '" + *c + "' 3 "},
        {&Recording<S, S, int>, {a, std::optional<std::string>(), 3}, "'a' '' 3 "},
        {&Recording<S, S, int, int>, {a, b, 3, 4}, "'a' 'Ğ' 3 4 "},
        {&Recording<int, bool>, {1, false}, "1 false "},
        {&Recording<Strings>, {Strings{"x", "y"}}, "['x';'y';] "},
        {&Recording<int, S, S>, {1, a, b}, "1 'a' 'Ğ' "},
        {&Recording<int, S>, {1, a}, "1 'a' "},
        {&Recording<int, int, S>, {1, 2, a}, "1 2 'a' "},
        {&Recording<int, int, S, S>, {1, 2, a, b}, "1 2 'a' 'Ğ' "},
        {&Recording<int, int, int, S>, {1, 2, 3, a}, "1 2 3 'a' "},
        {&Recording<int, int, int, S, S>, {1, 2, 3, a, b}, "1 2 3 'a' 'Ğ' "},
    };
    // Row i is fired with descriptor i, so the rows must stand in the order of the shape list.
    // This check catches a missing row but not two swapped ones.
    static_assert(std::size(cases) == QbKitShapes::Count);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(QbKitShapes::Descriptors()[i]);
        // Declared inside the loop so that a form which delivers nothing cannot pass on the text
        // of the row before.
        std::string seen;
        Keep("cb", cases[i].make(seen, -1));
        EXPECT_EQ(FireForm("cb", QbKitShapes::Descriptors()[i], cases[i].arguments), std::nullopt);
        // Read straight after the call, with no drain and no frame, so the delegate must have run
        // before the plug-in's call returned. The form without arguments leaves just "@plug-in".
        EXPECT_EQ(seen, cases[i].expected + "@plug-in");
    }
}

TEST_F(CallbackTest, AFormThatDoesNotFitOrAFailingDelegateRaisesInThePlugin) {
    std::string seen;
    Keep("cb", Recording<S, int>(seen));
    // A lone int makes the descriptor (I)V, while the kept proxy takes a string and an int. The
    // mismatch is raised in the plug-in and the delegate is not entered.
    const auto wrong = Fire("cb", {1});
    ASSERT_TRUE(wrong);
    EXPECT_EQ(*wrong, "java.lang.IllegalArgumentException: This callback takes OnCallback(Ljava/lang/String;I)V, not (I)V");
    EXPECT_EQ(seen, "");

    // The C++ exception must not unwind through Java frames; it turns into a RuntimeException
    // carrying the same message.
    Keep("cb", QbAndroidJavaCallback::ProxyCallback(std::function<void(int)>([](int) { throw InvalidOperationException("refused"); }), -1));
    EXPECT_EQ(Fire("cb", {1}), "java.lang.RuntimeException: refused");
    // The plug-in and the bridge go on working.
    Keep("cb", Recording<int>(seen));
    EXPECT_EQ(Fire("cb", {9}), std::nullopt);
    EXPECT_EQ(seen, "9 @plug-in");
    // An empty delegate is told nothing.
    Keep("cb", QbAndroidJavaCallback::ProxyCallback(std::function<void(int)>(), -1));
    EXPECT_EQ(Fire("cb", {9}), std::nullopt);
}

class ScheduledCallbackTest : public ScheduledJniTest {
protected:
    ScheduledCallbackTest() : ScheduledJniTest(0.1) {}
    void TearDown() override {
        // The time scale is global, and the test below sets it to 0, so it is put back even when
        // an assertion ends that test early.
        loom::Time::SetTimeScale(1);
        ScheduledJniTest::TearDown();
    }
};

TEST_F(ScheduledCallbackTest, ATimeOfHalfASecondDeliversOnTheMainThreadAfterHalfASecondOfUnscaledTime) {
    loom::Time::SetTimeScale(0);  // scaled time stands still
    std::string seen;
    std::thread::id thread;
    Keep("cb", QbAndroidJavaCallback::ProxyCallback(std::function<void(S)>([&](S text) {
        seen = text;
        thread = std::this_thread::get_id();
    }), 0.5f));
    // With a time of 0.5 the plug-in's call returns at once and leaves the delegate waiting, which
    // is why `seen` is still empty on the next line.
    EXPECT_EQ(Fire("cb", {std::optional<std::string>("later")}), std::nullopt);
    EXPECT_EQ(seen, "");
    // At 0.1 a frame, four frames make 0.4 s, short of the half second. Three more make 0.7 s, far
    // enough past it that rounding in the sum does not matter.
    driver.RunFrames(4);
    EXPECT_EQ(seen, "");
    driver.RunFrames(3);
    EXPECT_EQ(seen, "later");
    // The frames are run by this thread, so an equal id means the delegate ran inside a frame and
    // not on the plug-in's thread.
    EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST_F(ScheduledCallbackTest, HiddenIsReportedOnTheJavaThreadAndVisibleAtTheNextUpdateOncePerChange) {
    NativeBridge::SetCurrent(std::make_shared<JniNativeBridge>());
    QbActivity::ResetForTests();
    std::vector<std::string> reports;
    // Kept in a variable because the same handler object is later passed to the removal.
    QbActivity::VisibleStateHandler handler([&](bool visible) {
        reports.push_back(std::string(visible ? "visible" : "hidden") + "@" + CurrentJavaThreadName());
    });
    QbActivity::AddOnChangeVisibleState(handler);
    EXPECT_EQ(Calls("QbActivitySetCallbackChangeVisibleState"), 1);
    const auto activity = JavaClass::ForName("com.qbkit.QbActivity.QbActivity");

    driver.Focus(false);  // the window's focus goes to the Java activity, which reports on its thread
    // The report is queued on the plug-in's thread; draining waits for it, so `reports` is not
    // read while that thread may still be writing.
    Control().CallStatic("drain");
    EXPECT_EQ(reports, std::vector<std::string>{"hidden@plug-in"});
    driver.Focus(true);
    Control().CallStatic("drain");
    // Becoming visible has already reached the plug-in's thread here, yet the handler hears of it
    // in the next frame, on the main thread.
    EXPECT_EQ(reports.size(), 1u);
    driver.RunFrames(1);
    EXPECT_EQ(reports, (std::vector<std::string>{"hidden@plug-in", "visible@main"}));

    // Emptied and refilled: a new proxy replaces the old one at the plug-in, so a change is told once.
    QbActivity::RemoveOnChangeVisibleState(handler);
    QbActivity::AddOnChangeVisibleState(handler);
    EXPECT_EQ(Calls("QbActivitySetCallbackChangeVisibleState"), 2);
    // Pauses the Java activity directly, without the window's focus. Had the first proxy stayed
    // registered beside the second, this one change would have brought the count to 4 instead of
    // 3.
    activity.CallStatic("setPaused", true);
    Control().CallStatic("drain");
    EXPECT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports.back(), "hidden@plug-in");

    // The handler refers to the local `reports`, so it has to be gone before the test returns.
    QbActivity::RemoveOnChangeVisibleState(handler);
    QbActivity::ResetForTests();
    NativeBridge::SetCurrent(nullptr);
}

TEST_F(CallbackTest, PopupButtonsTakeTheirSlotsAndAPressOnThePluginThreadReachesCpp) {
    NativeBridge::SetCurrent(std::make_shared<JniNativeBridge>());
    const auto activity = JavaClass::ForName("com.qbkit.QbActivity.QbActivity");
    const auto label = [&](int slot) { return activity.CallStatic<std::optional<std::string>>("lastPopupLabel", slot); };
    const auto hasButton = [&](int slot) { return activity.CallStatic<bool>("lastPopupHasButton", slot); };

    QbActivity::ShowPopup("Error", "Sorry", false, {}, false);
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(label(slot), std::nullopt);
        EXPECT_FALSE(hasButton(slot));
    }

    std::vector<std::string> pressed;
    const auto button = [&](const char* name, int index) {
        return QbAndroidButtonOnPopup{name, Action([&pressed, name] { pressed.push_back(std::string(name) + "@" + CurrentJavaThreadName()); }), index};
    };
    // The index picks one of the slots 0 to 2. "Skip" asks for 7 and gets no slot, "Old" and
    // "Update" both ask for 0 and the later one stays, and slot 1 remains empty.
    QbActivity::ShowPopup("Update", "New version", true,
                          {button("Later", 2), button("Skip", 7), button("Old", 0), button("Update", 0)}, true);
    EXPECT_EQ(label(0), "Update");
    EXPECT_EQ(label(1), std::nullopt);
    EXPECT_FALSE(hasButton(1));
    EXPECT_EQ(label(2), "Later");
    EXPECT_EQ(activity.CallStatic<std::optional<std::string>>("pressPopupButton", 0), std::nullopt);
    EXPECT_EQ(activity.CallStatic<std::optional<std::string>>("pressPopupButton", 2), std::nullopt);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Update@plug-in", "Later@plug-in"}));
    NativeBridge::SetCurrent(nullptr);
}

TEST_F(CallbackTest, SystemSettingsComeFromTheSettingsStandIn) {
    JniNativeBridge bridge;
    EXPECT_EQ(bridge.GetSystemSettingInt("accelerometer_rotation"), 1);
    JavaClass::ForName("android.provider.Settings$System").CallStatic("putIntForTests", "accelerometer_rotation", 0);
    EXPECT_EQ(bridge.GetSystemSettingInt("accelerometer_rotation"), 0);
    // The setting lives in a static of the Java class and outlasts this test, so the 1 expected at
    // the start is put back.
    JavaClass::ForName("android.provider.Settings$System").CallStatic("putIntForTests", "accelerometer_rotation", 1);
    // An unknown name surfaces as the Java exception, not as a default value.
    EXPECT_THROW(bridge.GetSystemSettingInt("no_such_setting"), Jni::JavaException);
}

}  // namespace
