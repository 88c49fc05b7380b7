// The native bridge's costs on the embedded JVM: its creation (once a process: run with
// --benchmark_filter=JvmStart on its own), a static int call on the main thread and on a thread the
// JVM does not know (attached and detached around the call), and a plug-in thread calling a callback
// proxy that delivers an int to a C++ delegate (counter per_call: seconds a delivery).
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "core/runtime/ThreadDispatcher.h"
#include "engine/runtime/TestDriver.h"
#include "platform/jni/JavaClass.h"
#include "platform/qbkit/QbAndroidJavaCallback.h"

namespace {

using namespace Modules::General;

Jni::JavaClass& Control() {
    static Jni::JavaClass control = [] {
        Jni::JavaRuntime::Start();
        return Jni::JavaClass::ForName("org.tavolin.jni.Control");
    }();
    return control;
}

// The main thread recorded, as at launch.
struct MainThread {
    loom::TestDriver driver;
    MainThread() { ThreadDispatcher::Initialize(); }
};
MainThread& Recorded() {
    static MainThread* main = new MainThread();
    return *main;
}

void JvmStart(benchmark::State& state) {
    for (auto _ : state) Jni::JavaRuntime::Start();
}
BENCHMARK(JvmStart)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_JniStaticCallInt(benchmark::State& state) {
    Recorded();
    auto& control = Control();
    std::int32_t sum = 0;
    for (auto _ : state)
        ThreadDispatcher::CheckThreadAttach([&] { sum += control.CallStatic<std::int32_t>("echo", 1); });
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_JniStaticCallInt)->Unit(benchmark::kMicrosecond);

void BM_JniStaticCallOffMainThread(benchmark::State& state) {
    Recorded();
    auto& control = Control();
    std::int32_t sum = 0;
    for (auto _ : state) {
        std::thread([&] {
            ThreadDispatcher::CheckThreadAttach([&] { sum += control.CallStatic<std::int32_t>("echo", 1); });
        }).join();
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_JniStaticCallOffMainThread)->Unit(benchmark::kMicrosecond);

void BM_ProxyCallbackDelivery(benchmark::State& state) {
    Recorded();
    auto& control = Control();
    std::int64_t total = 0;
    auto proxy = QbAndroidJavaCallback::ProxyCallback(std::function<void(int)>([&total](int value) { total += value; }), -1);
    constexpr int kCalls = 1000;
    for (auto _ : state) {
        const std::int64_t nanos = control.CallStatic<std::int64_t>("callIntTimes", Jni::JavaTypedObject{proxy.object, "Ljava/lang/Object;"}, kCalls);
        state.SetIterationTime(static_cast<double>(nanos) / 1e9);
    }
    // Seconds per delivery: one iteration is a batch of kCalls calls on the plug-in thread.
    state.counters["per_call"] = benchmark::Counter(kCalls, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_ProxyCallbackDelivery)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
