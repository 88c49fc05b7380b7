/*
 * Finds the device's advertising id, caches it and hands it to callers. A request is answered from
 * the cache when that is filled; otherwise it goes to the platform, and if the platform does not
 * accept it, to the source of the store target. Both routes end in the same deliver step, which
 * writes the cache before it runs the callback. The task form is built on the callback form and
 * polls a flag that the callback sets. The cache and its mutex live in a shared State object that
 * pending answers hold on to.
 */
#include "platform/utilities/AdvertisingIdentifierService.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "core/contracts/platform/IHuaweiServices.h"
#include "core/contracts/platform/IScheduler.h"
#include "core/helpers/CustomDebug.h"
#include "core/runtime/Scheduler.h"
#include "core/startup/PlatformInfo.h"
#include "core/runtime/ThreadDispatcher.h"
#include "core/startup/Services.h"
#include "platform/jni/JavaRuntime.h"
#include "platform/qbkit/QbAndroidJavaCallback.h"
#include "platform/qbkit/QbAndroidJavaSingletone.h"

namespace Modules::General::Utilities {

using Plugin = QbAndroidJavaSingletone<Utilities>;

AdvertisingIdentifierService::AdvertisingIdentifierService() : target_(PlatformInfo::AndroidTarget()) {}

// Returns a copy made under the lock; it is empty until an answer has been delivered, and again
// after a reset.
std::string AdvertisingIdentifierService::CachedIdentifier() const {
    std::lock_guard lock(state_->mutex);
    return state_->advertisingIdentifier;
}

void AdvertisingIdentifierService::SetPlatformRequestForTests(PlatformRequest request) { platformRequest_ = std::move(request); }
void AdvertisingIdentifierService::SetStoreTargetForTests(AndroidTarget target) { target_ = target; }

// Asks the target's own source and returns its answer directly. A null from the Amazon or Google
// Play method becomes an empty string, which leaves the cache looking unfilled, so the next
// request asks again. Huawei without a service or without an id, and targets not listed, give
// DefaultAdvertisingId.
std::string AdvertisingIdentifierService::AskStore(AndroidTarget target) {
    switch (target) {
        case AndroidTarget::Amazon:
            return Plugin::CallStatic<std::optional<std::string>>(GetAmazonAdvertisingIdMethodName).value_or("");
        case AndroidTarget::Huawei: {
            auto huawei = Services::GetService<Abstraction::IHuaweiServices>();
            std::string id = huawei ? huawei->GetAdvertisingIdentifier() : std::string();
            return id.empty() ? DefaultAdvertisingId : id;
        }
        case AndroidTarget::GooglePlay:
            return Plugin::CallStatic<std::optional<std::string>>(GetGooglePlayAdvertisingIdMethodName).value_or("");
        default:
            return DefaultAdvertisingId;
    }
}

void AdvertisingIdentifierService::GetAdvertisingIdentifier(std::function<void(const std::string&)> callback,
                                                            bool shouldResetCachedId) {
    Request(std::move(callback), shouldResetCachedId, false);
}

void AdvertisingIdentifierService::Request(std::function<void(const std::string&)> callback, bool shouldResetCachedId,
                                           bool storeOffThread) {
    std::string cached;
    {
        std::lock_guard lock(state_->mutex);
        // Clearing before the read makes the copy below empty, so a reset request cannot be
        // answered from the old id.
        if (shouldResetCachedId) state_->advertisingIdentifier.clear();
        cached = state_->advertisingIdentifier;
    }
    // The lock is already released here: the callback may call back into this service, which would
    // deadlock on the non-recursive mutex.
    if (!cached.empty()) {
        if (callback) callback(cached);
        return;
    }
    // The closures hold the state and not the service, so an answer that arrives after the service
    // is destroyed still writes to live memory.
    auto state = state_;
    auto deliver = [state, callback](const std::string& id) {
        {
            // The cache is filled before the callback runs, so a callback that reads
            // CachedIdentifier finds the new id. The lock ends with this block for the same reason
            // as above.
            std::lock_guard lock(state->mutex);
            state->advertisingIdentifier = id;
        }
        if (callback) callback(id);
    };
    // The answer is passed on to the main thread through the scheduler, so the cache write and the
    // callback happen there. The other two arguments are ignored: whatever id arrives is
    // delivered, even an empty one.
    loom::Os::AdvertisingIdCallback onAnswer = [deliver](const std::string& id, bool, const std::string&) {
        Scheduler::Instance()->CallMethodFromMainThread(QbAndroidJavaCallback::DummyObject(), Action([deliver, id] { deliver(id); }));
    };
    const bool accepted = platformRequest_ ? platformRequest_(onAnswer) : loom::Os::RequestAdvertisingIdentifier(onAnswer);
    // An accepted request brings its id later through onAnswer; asking the store as well would
    // deliver twice.
    if (accepted) return;
    // Only these two targets read their id through the Java plug-in. The others are asked on the
    // calling thread even when storeOffThread is set.
    if (storeOffThread && (target_ == AndroidTarget::GooglePlay || target_ == AndroidTarget::Amazon)) {
        // The thread gets copies of deliver and the target, so it does not depend on the service's
        // lifetime. The callback runs on this thread too. Exceptions are caught inside because one
        // leaving a thread function would end the process.
        std::thread([deliver, target = target_] {
            try {
                ThreadDispatcher::CheckThreadAttach([&] { deliver(AskStore(target)); });
            } catch (const std::exception& error) {
                CustomDebug::Write(LogLevel::Error, std::string("AdvertisingIdentifierService: the advertising id could not be read: ") + error.what());
            }
        }).detach();
        return;
    }
    // On this path the callback has run by the time Request returns, and an exception from the
    // store reaches the caller.
    deliver(AskStore(target_));
}

Task<std::string> AdvertisingIdentifierService::GetAdvertisingIdentifierAsync(std::int32_t delay, bool shouldResetCachedId) {
    return GetAdvertisingIdentifierAsync(delay, shouldResetCachedId, {});
}

// The callback only raises a flag; a repeated check then turns the flag into the task's result.
// The first check runs within this call, so a cached id gives a finished task without any wait.
Task<std::string> AdvertisingIdentifierService::GetAdvertisingIdentifierAsync(std::int32_t delay, bool shouldResetCachedId,
                                                                              CancellationToken token) {
    auto arrived = std::make_shared<std::atomic<bool>>(false);
    GetAdvertisingIdentifier([arrived](const std::string&) { arrived->store(true); }, shouldResetCachedId);
    TaskCompletionSource<std::string> source;
    // A delay of 0 or -5 becomes 1, while 250 stays 250.
    const std::int64_t step = std::max<std::int64_t>(1, delay);  // a zero delay would spin for ever
    auto state = state_;
    // The function refers to itself weakly, since a strong reference would form a cycle and never
    // be freed. Strong references are held by the pending wait and by the continuation attached to
    // the task below.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [source, arrived, token, step, state, weak = std::weak_ptr<std::function<void()>>(poll)] {
        // Arrival is tested before cancellation, so an id that is already there wins over a
        // cancelled token. The result is read from the cache at this moment, not from the
        // callback's argument.
        if (arrived->load()) {
            std::lock_guard lock(state->mutex);
            source.TrySetResult(state->advertisingIdentifier);
            return;
        }
        if (token.IsCancellationRequested()) {
            source.TrySetCanceled();
            return;
        }
        auto next = weak.lock();
        if (!next) return;
        // The token also ends the wait itself, so a cancellation does not have to sit out a long
        // delay before the task is cancelled.
        Delay(step, token).ContinueWith([next, source](const Task<>& wait) {
            if (wait.IsCanceled()) source.TrySetCanceled();
            else (*next)();
        });
    };
    (*poll)();
    Task<std::string> task = source.GetTask();
    // The poll keeps itself alive until the task is done.
    task.ContinueWith([poll](const Task<std::string>&) mutable { poll.reset(); });
    return task;
}

// The request has no callback because its only purpose is to fill the cache. The catch covers the
// route that asks the store on this thread; completion is reported after a failure as well, so a
// missing id does not hold up the queue.
void AdvertisingIdentifierService::InitializeService(Ioc::IServiceContainer&, CompleteCallback onCompleteCallback, ErrorCallback) {
    try {
        // While the JVM is still starting beside the boot, the plug-in is asked on a thread of its own
        // that waits for it, so the queue goes on at once (it never waits for the answer anyway).
        Request(nullptr, false, Jni::JavaRuntime::IsStarting());
    } catch (const std::exception& error) {
        CustomDebug::Write(LogLevel::Error, std::string("AdvertisingIdentifierService: the advertising id could not be read: ") + error.what());
    }
    if (onCompleteCallback) onCompleteCallback();
}

}  // namespace Modules::General::Utilities
