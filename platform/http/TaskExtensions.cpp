/*
 * Tells whether a network is present and offers waits that resume on the main thread if they began
 * there. The reachability wait polls IsInternetReachable, which asks the bound source, shared
 * under a mutex, before the engine's flag.
 */
#include "platform/http/TaskExtensions.h"

#include "engine/os/Log.h"
#include "engine/os/Os.h"
#include "engine/runtime/MainThreadQueue.h"

#include <atomic>
#include <mutex>

namespace Http {

using Modules::General::OperationCanceledException;

namespace {
std::mutex g_sourceMutex;
std::shared_ptr<IInternetReachabilitySource> g_source;
}  // namespace

void SetInternetReachabilitySource(std::shared_ptr<IInternetReachabilitySource> source) {
    std::lock_guard lock(g_sourceMutex);
    g_source = std::move(source);
}

bool IsInternetReachable() {
    // The pointer is copied under the lock and called outside it: a source replaced meanwhile
    // stays alive for this call, and one that rebinds the source cannot deadlock.
    std::shared_ptr<IInternetReachabilitySource> source;
    {
        std::lock_guard lock(g_sourceMutex);
        source = g_source;
    }
    if (source) return source->IsInternetReachable();
    return loom::Os::Reachability() != loom::NetworkReachability::NotReachable;
}

Task<> TaskExtensions::DelayWithoutException(std::int64_t milliseconds, CancellationToken token) {
    // Read before the first suspension, because the wait may resume on another thread.
    const bool onMain = loom::MainThreadQueue::IsMainThread();
    if (token.IsCancellationRequested()) co_return;
    try {
        co_await Modules::General::Delay(milliseconds, token);
    } catch (const OperationCanceledException&) {
        // a cancelled wait simply ends
    }
    if (onMain && !loom::MainThreadQueue::IsMainThread()) co_await Modules::General::SwitchToMainThread();
}

Task<> TaskExtensions::WaitForInternetReachableAsync(CancellationToken token) {
    const bool onMain = loom::MainThreadQueue::IsMainThread();
    for (;;) {
        // Checked before the network, so a cancelled token wins even when the device is online. A
        // network returning after 2.5 s is noticed at the fourth look, about 3 s in.
        token.ThrowIfCancellationRequested();
        if (IsInternetReachable()) co_return;
        co_await Modules::General::Delay(1000, token);
        if (onMain && !loom::MainThreadQueue::IsMainThread()) co_await Modules::General::SwitchToMainThread();
    }
}

loom::MainThreadQueue& TaskExtensions::GetSynchronizationContext() {
    if (!loom::MainThreadQueue::IsMainThread()) {
        loom::Log::Error("Current SynchronizationContext is null.");
        throw NullReferenceException("Current SynchronizationContext is null.");
    }
    return loom::MainThreadQueue::Shared();
}

void TaskExtensions::detail::Post(std::function<void()> call) { GetSynchronizationContext().Post(std::move(call)); }

}  // namespace Http
