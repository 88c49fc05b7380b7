#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "core/ioc/ServiceContainer.h"
#include "platform/jni/JavaClass.h"
#include "platform/utilities/AdvertisingIdentifierService.h"

namespace {

using namespace Modules::General;
using Jni::JavaRuntime;

void CallStatic(JNIEnv* env, const char* method, const char* first, const char* second = nullptr) {
    Jni::LocalFrame frame(env);
    jclass control = env->FindClass("org/tavolin/jni/Control");
    JavaRuntime::CheckException(env);
    jmethodID id = env->GetStaticMethodID(control, method, second ? "(Ljava/lang/String;Ljava/lang/String;)V" : "(Ljava/lang/String;)V");
    JavaRuntime::CheckException(env);
    if (second) env->CallStaticVoidMethod(control, id, Jni::NewJavaString(env, first), Jni::NewJavaString(env, second));
    else env->CallStaticVoidMethod(control, id, Jni::NewJavaString(env, first));
    JavaRuntime::CheckException(env);
}

template <class Pred>
bool WaitFor(Pred pred) {
    for (int i = 0; i < 5000 && !pred(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return pred();
}

// CTest runs every test in a process of its own, so the JVM starts here; a run of the whole binary has
// started it in an earlier test.
TEST(BackgroundStartTest, TheJvmStartsBesideTheCallerWhoseFirstUseWaitsForTheStartHook) {
    if (JavaRuntime::IsStarted()) GTEST_SKIP() << "the JVM of this process is already up";
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    JavaRuntime::SetStartHook([released](JNIEnv* env) {
        released.wait();
        CallStatic(env, "setDataFolder", "/hook/folder");
        CallStatic(env, "setAnswerString", "UtilitiesGetGooglePlayAdvertisingId", "ad-early");
    });
    JavaRuntime::StartInBackground();
    EXPECT_TRUE(JavaRuntime::IsStarting());
    EXPECT_FALSE(JavaRuntime::IsStarted());

    // The queue's first service completes while the JVM is still held in its start.
    Utilities::AdvertisingIdentifierService service;
    Ioc::ServiceContainer container;
    int completed = 0;
    service.InitializeService(container, [&] { ++completed; }, nullptr);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(service.CachedIdentifier(), "");

    // A first use on another thread waits for the start, and sees what the hook set.
    auto folder = std::async(std::launch::async, [] {
        return Jni::JavaClass::ForName("org.tavolin.jni.Control").CallStatic<std::optional<std::string>>("dataFolder");
    });
    EXPECT_EQ(folder.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    release.set_value();
    EXPECT_EQ(folder.get(), "/hook/folder");
    EXPECT_TRUE(WaitFor([&] { return service.CachedIdentifier() == "ad-early"; }));
    EXPECT_TRUE(WaitFor([] { return !JavaRuntime::IsStarting(); }));
    JavaRuntime::SetStartHook(nullptr);
}

}  // namespace
