#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/runtime/Scheduler.h"
#include "engine/runtime/TestDriver.h"
#include "platform/jni/JavaClass.h"
#include "platform/qbkit/QbAndroidJavaCallback.h"

namespace jni_test {

using namespace Modules::General;
using Jni::JavaClass;

// The stand-ins' switchboard (org.tavolin.jni.Control).
inline JavaClass& Control() {
    // A local static runs its initializer once, at first use, so the runtime is started before the
    // class is looked up and later calls only return the reference.
    static JavaClass control = [] {
        Jni::JavaRuntime::Start();
        return JavaClass::ForName("org.tavolin.jni.Control");
    }();
    return control;
}

// One boxed argument of a plug-in's OnCallback call.
using Argument = std::variant<int, bool, std::optional<std::string>, std::vector<std::string>>;

// Builds the Object[] that a callback receives, one element per argument in the given order.
// Numbers and booleans are boxed by the switchboard, an empty optional becomes a Java null, and a
// list of texts becomes a nested string array. For example, {2} gives an array holding one boxed
// 2.
inline Jni::JavaTypedObject Arguments(const std::vector<Argument>& arguments) {
    JNIEnv* env = Jni::JavaRuntime::Env();
    // Local references made below are released with this frame, so only a global reference to the
    // array may leave the function.
    Jni::LocalFrame frame(env, 64);
    jclass objectClass = env->FindClass("java/lang/Object");
    Jni::JavaRuntime::CheckException(env);
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(arguments.size()), objectClass, nullptr);
    Jni::JavaRuntime::CheckException(env);
    const jmethodID boxInt = Control().StaticMethod(env, "boxInt", "(I)Ljava/lang/Object;");
    const jmethodID boxBool = Control().StaticMethod(env, "boxBool", "(Z)Ljava/lang/Object;");
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        jobject element = nullptr;
        if (auto* v = std::get_if<int>(&arguments[i])) element = env->CallStaticObjectMethod(Control().Handle(), boxInt, *v);
        else if (auto* b = std::get_if<bool>(&arguments[i])) element = env->CallStaticObjectMethod(Control().Handle(), boxBool, *b);
        else if (auto* s = std::get_if<std::optional<std::string>>(&arguments[i])) element = s->has_value() ? Jni::NewJavaString(env, **s) : nullptr;
        else {
            const auto& texts = std::get<std::vector<std::string>>(arguments[i]);
            element = Jni::NewJavaStringArray(env, std::vector<std::optional<std::string>>(texts.begin(), texts.end()));
        }
        // Checked after each step, because most JNI calls must not be made while a Java exception
        // is pending.
        Jni::JavaRuntime::CheckException(env);
        env->SetObjectArrayElement(array, static_cast<jsize>(i), element);
        Jni::JavaRuntime::CheckException(env);
    }
    // The return value is built before the frame is destroyed, so the array's local reference is
    // still valid when the global one is made from it.
    return {Jni::MakeGlobal(env, array), "[Ljava/lang/Object;"};
}

// Hands a callback object to the switchboard under a name, as a plug-in would keep it.
inline void Keep(const std::string& name, const QbAndroidCallbackProxy& proxy) {
    // Passed under the descriptor of Object, so that one Java method accepts callback proxies of
    // whatever class.
    Control().CallStatic("keep", name, Jni::JavaTypedObject{proxy.object, "Ljava/lang/Object;"});
}

// Fires the kept callback on the plug-in thread; what it raised there (none when nothing).
inline std::optional<std::string> Fire(const std::string& name, const std::vector<Argument>& arguments) {
    return Control().CallStatic<std::optional<std::string>>("fire", name, Arguments(arguments));
}
// Works as Fire does, but also passes a method descriptor to say which form of the callback to
// call.
inline std::optional<std::string> FireForm(const std::string& name, const std::string& descriptor,
                                           const std::vector<Argument>& arguments) {
    return Control().CallStatic<std::optional<std::string>>("fireForm", name, descriptor, Arguments(arguments));
}

// Asks Java, so the answer is the name of the calling thread as Java sees it; a null name becomes
// an empty text.
inline std::string CurrentJavaThreadName() {
    return Control().CallStatic<std::optional<std::string>>("nameOfCurrentThread").value_or("");
}

inline int Calls(const std::string& method) { return Control().CallStatic<std::int32_t>("calls", method); }

// Every JNI test starts from fresh stand-ins.
class JniTest : public ::testing::Test {
protected:
    // Resetting both before and after keeps a test from seeing leftovers, and from leaving some to
    // tests that use another fixture.
    void SetUp() override { Control().CallStatic("reset"); }
    void TearDown() override { Control().CallStatic("reset"); }
};

// With a scheduler on the main thread and frames to run, for deliveries that hop there.
class ScheduledJniTest : public JniTest {
protected:
    void SetUp() override {
        JniTest::SetUp();
        scheduler->EnsureAttached();
        Scheduler::SetInstance(scheduler);
    }
    void TearDown() override {
        Scheduler::SetInstance(nullptr);
        JniTest::TearDown();
    }
    // The step is the length of a frame in seconds; a derived fixture can pass another one.
    explicit ScheduledJniTest(double step = 1.0 / 60.0) : driver(step) {}

    // Declared before the scheduler, so the driver is built first and destroyed last.
    loom::TestDriver driver;
    std::shared_ptr<Scheduler> scheduler = std::make_shared<Scheduler>();
};

}  // namespace jni_test
