#pragma once

#include "core/system/CancellationToken.h"
#include "core/system/Exceptions.h"
#include "core/system/Task.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace loom {
class MainThreadQueue;
}

namespace Http {

using Modules::General::CancellationToken;
using Modules::General::Task;

MODULES_DECLARE_EXCEPTION(NullReferenceException, Modules::General::SystemException)

// Whether the device has a network. The engine's reachability flag answers unless a source is bound
// (the platform's reachability handler binds itself at start-up).
class IInternetReachabilitySource {
public:
    virtual ~IInternetReachabilitySource() = default;
    virtual bool IsInternetReachable() const = 0;
};

// Null restores the engine's flag.
void SetInternetReachabilitySource(std::shared_ptr<IInternetReachabilitySource> source);
bool IsInternetReachable();

// Small operations for asynchronous code. Waits run on the default clock (tests set a manual one)
// and come back to the main thread when they started there.
namespace TaskExtensions {

// Completes after the delay, at once when `token` is already cancelled; a cancellation during the
// wait completes it normally. Never fails.
Task<> DelayWithoutException(std::int64_t milliseconds, CancellationToken token);

// Completes once the device reports a network: a look at once, then one every 1000 ms. Cancelling
// `token` ends it cancelled.
Task<> WaitForInternetReachableAsync(CancellationToken token);

// The calling thread's dispatch context: the engine's main-thread queue on the main thread. Elsewhere
// logs "Current SynchronizationContext is null." and throws NullReferenceException.
loom::MainThreadQueue& GetSynchronizationContext();

// Posts action(argument...) to the calling thread's dispatch context; it runs there later, in posting
// order, never inside this call. An empty action does nothing.
template <class A>
void PostToMainThread(std::function<void(A)> action, A argument);
template <class A, class B>
void PostToMainThread(std::function<void(A, B)> action, A first, B second);

namespace detail {
void Post(std::function<void()> call);
}

template <class A>
void PostToMainThread(std::function<void(A)> action, A argument) {
    if (!action) return;
    detail::Post([action = std::move(action), argument = std::move(argument)] { action(argument); });
}

template <class A, class B>
void PostToMainThread(std::function<void(A, B)> action, A first, B second) {
    if (!action) return;
    detail::Post([action = std::move(action), first = std::move(first), second = std::move(second)] {
        action(first, second);
    });
}

}  // namespace TaskExtensions

}  // namespace Http
